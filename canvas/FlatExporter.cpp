/*
 * Composes a canvas's layers into one opaque picture and writes it to a file. Save runs Stage and
 * then commits; Stage calls Flatten and hands the picture to the file writer. Each step tells its
 * own failure, so one failure gives one message.
 */
#include "canvas/FlatExporter.h"

#include "canvas/Canvas.h"
#include "canvas/Prompter.h"
#include "pagefile/AtomicFile.h"
#include "pagefile/FlatFileWriter.h"
#include "raster/NamedColors.h"
#include "raster/Surface.h"

namespace tv {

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
    agent->Clear(kOpaqueWhite);
    // Layer 0 is the front: with three layers the order is 2, 1, 0, each covering what was drawn
    // before.
    for (int i = static_cast<int>(canvas.GetLayerCount()) - 1; i >= 0; --i) {
        agent->DrawImage(*canvas.GetLayer(i)->GetPicture(), 0, 0);
    }
    // The agent draws into the image, so it ends before the image is handed out.
    agent.reset();
    return image;
}

bool FlatExporter::Save(const Canvas& canvas, const std::string& path, SaveFormat format) {
    AtomicFile file;
    if (!Stage(canvas, file, path, format)) {
        return false;
    }
    if (!file.Commit()) {
        canvas.GetPrompter().TellFailure(Failure::UnableToSave, FileProblem{path, file.Reason()});
        return false;
    }
    return true;
}

bool FlatExporter::Stage(const Canvas& canvas, AtomicFile& file, const std::string& path,
                         SaveFormat format) {
    const std::unique_ptr<Surface> image = Flatten(canvas);
    // Preset because the writer never runs, and so gives no reason, when there is no image.
    std::string reason = image ? "" : "not enough memory for the picture";
    if (!image || !FlatFileWriter::Stage(file, *image, path, format, reason)) {
        canvas.GetPrompter().TellFailure(Failure::UnableToSave, FileProblem{path, reason});
        return false;
    }
    return true;
}

}  // namespace tv
