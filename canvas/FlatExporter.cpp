#include "canvas/FlatExporter.h"

#include "canvas/Canvas.h"
#include "canvas/PageMessages.h"
#include "canvas/Prompter.h"
#include "pagefile/AtomicFile.h"
#include "pagefile/BmpCodec.h"
#include "pagefile/JpegCodec.h"
#include "pagefile/PngCodec.h"
#include "pagefile/TiffPageWriter.h"
#include "raster/Surface.h"

namespace tv {

namespace {

constexpr Color kWhite = MakeColor(255, 255, 255, 255);

bool WriteStream(const AtomicFile& file, const Surface& image,
                 bool (*encode)(const Surface&, std::FILE*)) {
    std::FILE* stream = file.OpenStream();
    if (!stream) {
        return false;
    }
    const bool encoded = encode(image, stream);
    return AtomicFile::CloseStream(stream) && encoded;
}

bool WriteTiff(const AtomicFile& file, const Surface& image) {
    TiffPageWriter writer;
    const bool written = writer.Open(file.Descriptor()) && writer.WritePage(image, std::nullopt);
    return writer.Close() && written;
}

}  // namespace

std::unique_ptr<Surface> FlatExporter::Flatten(const Canvas& canvas) {
    auto image = Surface::Create(static_cast<int>(canvas.GetPageWidth()),
                                 static_cast<int>(canvas.GetPageHeight()), PixelFormat::Argb);
    if (!image) {
        return nullptr;
    }
    auto agent = DrawAgent::Create(image.get());
    if (!agent) {
        return nullptr;
    }
    agent->SetCompositingMode(CompositingMode::SourceOver);
    agent->Clear(kWhite);
    for (int i = static_cast<int>(canvas.GetLayerCount()) - 1; i >= 0; --i) {
        agent->DrawImage(*canvas.GetLayer(i)->GetPicture(), 0, 0);
    }
    agent.reset();
    return image;
}

bool FlatExporter::Save(const Canvas& canvas, const std::string& path, ImageEncoder encoder) {
    std::unique_ptr<Surface> image;
    if (encoder != ImageEncoder::None) {
        image = Flatten(canvas);
    }
    if (!image || !Write(*image, path, encoder)) {
        canvas.GetPrompter().Tell(PageMessages::kUnableToSave);
        return false;
    }
    return true;
}

bool FlatExporter::Write(const Surface& image, const std::string& path, ImageEncoder encoder) {
    AtomicFile file;
    if (!file.Begin(path)) {
        return false;
    }
    bool written = false;
    switch (encoder) {
        case ImageEncoder::Jpeg:
            written = WriteStream(file, image, &JpegCodec::Encode);
            break;
        case ImageEncoder::Bmp:
            written = WriteStream(file, image, &BmpCodec::Encode);
            break;
        case ImageEncoder::Png:
            written = WriteStream(file, image, &PngCodec::Encode);
            break;
        case ImageEncoder::Tiff:
            written = WriteTiff(file, image);
            break;
        case ImageEncoder::None:
            break;
    }
    return written && file.Commit();
}

}  // namespace tv
