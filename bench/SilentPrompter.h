#pragma once

#include <string>

#include "canvas/Prompter.h"

namespace tv {

// The benchmarks answer no questions; a message means a set-up failed, which they notice anyway.
class SilentPrompter : public Prompter {
public:
    void Tell(const std::string&) override {}
    void TellAboutFile(const std::string&, const FileProblem&) override {}
    bool AskYesNo(const std::string&) override { return false; }
};

}  // namespace tv
