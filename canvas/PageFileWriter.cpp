/*
 * Saving runs in two steps: Stage collects each layer's picture and label in layer order and has
 * LayeredFileWriter write them into an atomic file, and Save commits that file. A failure in
 * either step is told through the canvas's prompter with the path and the reason, and gives false.
 */
#include "canvas/PageFileWriter.h"

#include <vector>

#include "canvas/Canvas.h"
#include "canvas/Prompter.h"
#include "pagefile/AtomicFile.h"
#include "pagefile/LayeredFileWriter.h"

namespace tv {

bool PageFileWriter::Save(const Canvas& canvas, const std::string& path) {
    AtomicFile file;
    // Stage has already told the user of its failure, so telling it here would repeat the message.
    if (!Stage(canvas, file, path)) {
        return false;
    }
    if (!file.Commit()) {
        canvas.GetPrompter().TellFailure(Failure::UnableToSave, FileProblem{path, file.Reason()});
        return false;
    }
    return true;
}

bool PageFileWriter::Stage(const Canvas& canvas, AtomicFile& file, const std::string& path) {
    std::vector<const Surface*> pictures;
    std::vector<const Surface*> labels;
    for (int i = 0; i < static_cast<int>(canvas.GetLayerCount()); ++i) {
        pictures.push_back(canvas.GetLayer(i)->GetPicture());
        labels.push_back(canvas.GetLayer(i)->GetLabel());
    }
    std::string reason;
    if (const std::optional<Failure> failure =
            LayeredFileWriter::Stage(file, path, pictures, labels, reason)) {
        canvas.GetPrompter().TellFailure(*failure, FileProblem{path, reason});
        return false;
    }
    return true;
}

}  // namespace tv
