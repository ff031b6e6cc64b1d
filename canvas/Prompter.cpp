#include "canvas/Prompter.h"

#include <algorithm>

namespace tv {

// A text of two lines becomes one, so that every message stays one line of the log.
std::string Prompter::FileMessageLine(const std::string& program, const std::string& text,
                                      const FileProblem& problem) {
    std::string oneLine = text;
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    std::string line = program + ": " + oneLine + " (" + problem.path;
    if (!problem.reason.empty()) {
        line += ": " + problem.reason;
    }
    return line + ")";
}

}  // namespace tv
