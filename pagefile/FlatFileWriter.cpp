/*
 * Writes one picture as JPEG, BMP or PNG by giving the matching codec a stream from an AtomicFile.
 * Save owns that file and runs Stage, then Commit; a direct caller of Stage owns the file and
 * commits it. Inside Stage the order is Begin, OpenStream, encode, CloseStream, and Save commits
 * only when all of them succeeded.
 */
#include "pagefile/FlatFileWriter.h"

#include <cstdio>

#include "pagefile/AtomicFile.h"
#include "pagefile/BmpCodec.h"
#include "pagefile/JpegCodec.h"
#include "pagefile/PngCodec.h"

namespace tv {

namespace {

using Encoder = bool (*)(const Surface&, std::FILE*, std::string&);

Encoder EncoderFor(SaveFormat format) {
    switch (format) {
        case SaveFormat::FlatJpeg:
            return &JpegCodec::Encode;
        case SaveFormat::FlatBmp:
            return &BmpCodec::Encode;
        case SaveFormat::FlatPng:
            return &PngCodec::Encode;
        // Leaves the switch for the nullptr below, which Stage turns into false before it touches
        // the file or reason.
        case SaveFormat::Layered:
            break;
    }
    return nullptr;
}

}  // namespace

bool FlatFileWriter::Save(const Surface& image, const std::string& path, SaveFormat format,
                          std::string& reason) {
    AtomicFile file;
    if (!Stage(file, image, path, format, reason)) {
        return false;
    }
    if (!file.Commit()) {
        reason = file.Reason();
        return false;
    }
    return true;
}

// The encoder's reason goes first: when it failed, the stream's own error follows from it.
bool FlatFileWriter::Stage(AtomicFile& file, const Surface& image, const std::string& path,
                           SaveFormat format, std::string& reason) {
    const Encoder encode = EncoderFor(format);
    if (!encode) {
        return false;
    }
    std::FILE* stream = file.Begin(path) ? file.OpenStream() : nullptr;
    if (!stream) {
        reason = file.Reason();
        return false;
    }
    const bool encoded = encode(image, stream, reason);
    // The stream is closed even after a failed encode, and the result counts, since buffered bytes
    // may fail only when they are flushed.
    const bool closed = file.CloseStream(stream);
    if (encoded && !closed) {
        reason = file.Reason();
    }
    return encoded && closed;
}

}  // namespace tv
