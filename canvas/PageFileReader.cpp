#include "canvas/PageFileReader.h"

#include <memory>
#include <optional>
#include <vector>

#include "canvas/Canvas.h"
#include "canvas/Prompter.h"
#include "pagefile/BmpCodec.h"
#include "pagefile/ImageFormat.h"
#include "pagefile/InputFile.h"
#include "pagefile/JpegCodec.h"
#include "pagefile/PngCodec.h"
#include "pagefile/TiffPageReader.h"
#include "pagefile/WrittenArea.h"
#include "raster/DrawAgent.h"
#include "raster/Surface.h"

namespace tv {

namespace {

int LastLayer(const Canvas& canvas) { return static_cast<int>(canvas.GetLayerCount()) - 1; }

}  // namespace

bool PageFileReader::Load(Canvas& canvas, const std::string& path) {
    const unsigned width = canvas.GetPageWidth();
    const unsigned height = canvas.GetPageHeight();
    const bool loaded = LoadFile(canvas, path);
    if (canvas.GetLayerCount() > 0) {
        return loaded;
    }
    // A page always keeps a layer to paint on and to save. When the open failed, the page takes
    // back the size it had before: the file gave nothing worth its size, the document still
    // shows the old one, and the machine held a page of that size a moment ago. A file that
    // opened without any layer keeps its own size unless no layer of that size can be had.
    if (loaded && canvas.AddLayer()) {
        return true;
    }
    canvas.SetPageWidth(width);
    canvas.SetPageHeight(height);
    canvas.AddLayer();
    return false;
}

bool PageFileReader::LoadFile(Canvas& canvas, const std::string& path) {
    canvas.SetCompositeStale(true);
    InputFile file;
    if (!file.Open(path)) {
        Tell(canvas, Failure::LoadImage, path, file.Reason());
        return false;
    }
    switch (DetectImageFormat(file)) {
        case ImageFormat::Jpeg:
            return LoadFlat(canvas, file, false, true);
        case ImageFormat::Png:
            return LoadFlat(canvas, file, true, false);
        case ImageFormat::Bmp:
            return LoadFlat(canvas, file, false, false);
        case ImageFormat::Tiff:
            return LoadTiff(canvas, file);
        case ImageFormat::Unknown:
            break;
    }
    return Refuse(canvas, path, "not a TIFF, PNG, JPEG or BMP file");
}

void PageFileReader::Tell(Canvas& canvas, Failure failure, const std::string& path,
                          const std::string& reason) {
    canvas.GetPrompter().TellFailure(failure, FileProblem{path, reason});
}

bool PageFileReader::Refuse(Canvas& canvas, const std::string& path, const std::string& reason) {
    Tell(canvas, Failure::UnableToOpen, path, reason);
    return false;
}

bool PageFileReader::LoadFlat(Canvas& canvas, const InputFile& file, bool png, bool jpeg) {
    std::string reason;
    WrittenArea written;
    const std::unique_ptr<Surface> image = png    ? PngCodec::Decode(file, reason)
                                           : jpeg ? JpegCodec::Decode(file, reason)
                                                  : BmpCodec::Decode(file, reason, written);
    if (!image) {
        return Refuse(canvas, file.Path(), reason);
    }
    if (png || jpeg) {
        written.AddWhole(image->Width(), image->Height());
    }
    canvas.SetPageWidth(static_cast<unsigned>(image->Width()));
    canvas.SetPageHeight(static_cast<unsigned>(image->Height()));
    if (!canvas.AddLayer()) {
        return false;
    }
    // What the decoder left out is transparent, and drawing transparent pixels over the fresh
    // layer changes nothing; only the written bands are drawn.
    DrawAgent& layer = *canvas.GetPictureAgent(LastLayer(canvas));
    for (const Rect& band : written.Bands()) {
        layer.DrawImagePointRect(*image, band.x, band.y, band);
    }
    return true;
}

bool PageFileReader::LoadTiff(Canvas& canvas, const InputFile& file) {
    TiffPageReader reader;
    if (!reader.Open(file)) {
        return Refuse(canvas, file.Path(), reader.Reason());
    }
    canvas.SetPageWidth(static_cast<unsigned>(reader.GetPageWidth()));
    canvas.SetPageHeight(static_cast<unsigned>(reader.GetPageHeight()));
    // A count below one on a file with pages cannot be what wrote them: loading no layer would
    // leave an empty page that a Save then writes over the file's pages.
    const std::optional<std::int32_t> count = reader.GetLayerCount();
    if (count && *count >= 1) {
        return LoadLayers(canvas, reader, file.Path(), *count);
    }
    Tell(canvas, Failure::NoLayerCount, file.Path(), "");
    return LoadPages(canvas, reader, file.Path());
}

// Pages 0..count - 1 are the pictures and pages count..2 count - 1 the labels. The file is read
// front to back once; the messages follow afterwards in layer order, each label's before the
// failure of a later picture, as if every layer had been read with its label.
bool PageFileReader::LoadLayers(Canvas& canvas, TiffPageReader& reader, const std::string& path,
                                std::int64_t count) {
    bool result = true;
    bool picturesEnded = false;
    bool pictureFailed = false;
    std::vector<int> layers;
    std::vector<bool> labelLoaded;
    for (bool more = true; more; more = reader.NextPage()) {
        const std::int64_t page = reader.GetCurrentPage();
        if (page < count && !picturesEnded) {
            if (!reader.CanDecodePage()) {
                picturesEnded = pictureFailed = true;
            } else if (!canvas.AddLayer()) {
                picturesEnded = true;
                result = false;
            } else {
                layers.push_back(LastLayer(canvas));
                labelLoaded.push_back(false);
                if (!reader.DrawPage(*canvas.GetPictureAgent(layers.back()))) {
                    picturesEnded = pictureFailed = true;
                }
            }
        } else if (page >= count && page - count < static_cast<std::int64_t>(layers.size())) {
            const auto layer = static_cast<std::size_t>(page - count);
            labelLoaded[layer] = reader.DrawPage(*canvas.GetLabelAgent(layers[layer]));
        }
        const auto loaded = static_cast<std::int64_t>(layers.size());
        const bool picturesDone = picturesEnded || page + 1 >= count;
        if (picturesDone && (loaded == 0 || page + 1 >= count + loaded)) {
            break;
        }
    }
    if (!picturesEnded && static_cast<std::int64_t>(layers.size()) < count) {
        pictureFailed = true;
    }
    for (const bool loaded : labelLoaded) {
        if (!loaded) {
            Tell(canvas, Failure::LayerLabel, path, reader.Reason());
            result = false;
        }
    }
    if (pictureFailed) {
        Tell(canvas, Failure::LayerImages, path, reader.Reason());
        result = false;
    }
    return result;
}

// Every page becomes a layer, label pages included, each with a plain white label. A page that
// is there but cannot be decoded ends the load as a failure.
bool PageFileReader::LoadPages(Canvas& canvas, TiffPageReader& reader, const std::string& path) {
    do {
        if (!reader.CanDecodePage()) {
            Tell(canvas, Failure::LayerImages, path, reader.Reason());
            return false;
        }
        if (!canvas.AddLayer()) {
            return false;
        }
        if (!reader.DrawPage(*canvas.GetPictureAgent(LastLayer(canvas)))) {
            Tell(canvas, Failure::LayerImages, path, reader.Reason());
            return false;
        }
    } while (reader.NextPage());
    return true;
}

}  // namespace tv
