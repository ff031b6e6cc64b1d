#pragma once

#include "canvas/Prompter.h"

namespace tv {

// The headless tool's messages go to stderr, a message about a file as one line with the file's
// path and reason; there is nobody to answer questions, so they are answered No, which abandons
// whatever asked.
class StderrPrompter : public Prompter {
public:
    void Tell(const std::string& text) override;
    void TellAboutFile(const std::string& text, const FileProblem& problem) override;
    bool AskYesNo(const std::string& question) override;
};

}  // namespace tv
