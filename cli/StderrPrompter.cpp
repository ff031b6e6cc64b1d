/*
 * Prints every message with fprintf and never reads input, so a question cannot hold up a batch
 * run.
 */
#include "cli/StderrPrompter.h"

#include <cstdio>

namespace tv {

namespace {

constexpr const char* kProgramName = "tesselveller-batch";

}  // namespace

void StderrPrompter::Tell(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

void StderrPrompter::TellAboutFile(const std::string& text, const FileProblem& problem) {
    std::fprintf(stderr, "%s\n", FileMessageLine(kProgramName, text, problem).c_str());
}

bool StderrPrompter::AskYesNo(const std::string& question) {
    // The log shows the reply beside the question it settled.
    std::fprintf(stderr, "%s (answered No)\n", question.c_str());
    return false;
}

}  // namespace tv
