#include "canvas/PageFileWriter.h"

#include "canvas/Canvas.h"
#include "canvas/PageMessages.h"
#include "canvas/Prompter.h"
#include "pagefile/AtomicFile.h"
#include "pagefile/TiffPageWriter.h"
#include "raster/Surface.h"

namespace tv {

bool PageFileWriter::Save(const Canvas& canvas, const std::string& path) {
    AtomicFile file;
    const char* failure = PageMessages::kUnableToSave;
    if (canvas.GetLayerCount() > 0 && file.Begin(path)) {
        failure = Write(canvas, file.Descriptor());
        if (!failure && !file.Commit()) {
            failure = PageMessages::kUnableToSave;
        }
    }
    if (failure) {
        canvas.GetPrompter().Tell(failure);
        return false;
    }
    return true;
}

// The message of the first step that failed, or nullptr when the file is complete.
const char* PageFileWriter::Write(const Canvas& canvas, int fd) {
    const int count = static_cast<int>(canvas.GetLayerCount());
    TiffPageWriter writer;
    if (!writer.Open(fd) ||
        !writer.WritePage(*canvas.GetLayer(0)->GetPicture(), static_cast<std::uint32_t>(count))) {
        return PageMessages::kUnableToSave;
    }
    for (int i = 1; i < count; ++i) {
        if (!writer.WritePage(*canvas.GetLayer(i)->GetPicture(), std::nullopt)) {
            return PageMessages::kSaveImageFailed;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (!writer.WritePage(*canvas.GetLayer(i)->GetLabel(), std::nullopt)) {
            return PageMessages::kSaveLabelFailed;
        }
    }
    return writer.Close() ? nullptr : PageMessages::kUnableToSave;
}

}  // namespace tv
