#include "canvas/PageFileWriter.h"

#include <vector>

#include "canvas/Canvas.h"
#include "canvas/Prompter.h"
#include "pagefile/LayeredFileWriter.h"

namespace tv {

bool PageFileWriter::Save(const Canvas& canvas, const std::string& path) {
    std::vector<const Surface*> pictures;
    std::vector<const Surface*> labels;
    for (int i = 0; i < static_cast<int>(canvas.GetLayerCount()); ++i) {
        pictures.push_back(canvas.GetLayer(i)->GetPicture());
        labels.push_back(canvas.GetLayer(i)->GetLabel());
    }
    std::string reason;
    if (const std::optional<Failure> failure =
            LayeredFileWriter::Save(path, pictures, labels, reason)) {
        canvas.GetPrompter().TellFailure(*failure, FileProblem{path, reason});
        return false;
    }
    return true;
}

}  // namespace tv
