#pragma once

#include "canvas/Prompter.h"

namespace tv {

// Takes every message without a word and answers every question No, so that a fuzz run prints
// only what the fuzzer itself has to say.
class SilentPrompter : public Prompter {
public:
    void Tell(const std::string& text) override;
    void TellAboutFile(const std::string& text, const FileProblem& problem) override;
    bool AskYesNo(const std::string& question) override;
};

}  // namespace tv
