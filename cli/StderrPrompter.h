#pragma once

#include "canvas/Prompter.h"

namespace tv {

// The headless tool's messages go to stderr; there is nobody to answer questions, so they are
// answered No, which abandons whatever asked.
class StderrPrompter : public Prompter {
public:
    void Tell(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
};

}  // namespace tv
