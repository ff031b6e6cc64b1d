#include "pagefile/FlatFileWriter.h"

#include <cstdio>

#include "pagefile/AtomicFile.h"
#include "pagefile/BmpCodec.h"
#include "pagefile/JpegCodec.h"
#include "pagefile/PngCodec.h"

namespace tv {

namespace {

using Encoder = bool (*)(const Surface&, std::FILE*);

Encoder EncoderFor(SaveFormat format) {
    switch (format) {
        case SaveFormat::FlatJpeg:
            return &JpegCodec::Encode;
        case SaveFormat::FlatBmp:
            return &BmpCodec::Encode;
        case SaveFormat::FlatPng:
            return &PngCodec::Encode;
        case SaveFormat::Layered:
            break;
    }
    return nullptr;
}

}  // namespace

bool FlatFileWriter::Save(const Surface& image, const std::string& path, SaveFormat format) {
    const Encoder encode = EncoderFor(format);
    AtomicFile file;
    if (!encode || !file.Begin(path)) {
        return false;
    }
    std::FILE* stream = file.OpenStream();
    if (!stream) {
        return false;
    }
    const bool encoded = encode(image, stream);
    return AtomicFile::CloseStream(stream) && encoded && file.Commit();
}

}  // namespace tv
