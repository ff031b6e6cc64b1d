#include "cli/StderrPrompter.h"

#include <cstdio>

namespace tv {

void StderrPrompter::Tell(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

bool StderrPrompter::AskYesNo(const std::string& question) {
    std::fprintf(stderr, "%s (answered No)\n", question.c_str());
    return false;
}

}  // namespace tv
