#pragma once

#include "canvas/Prompter.h"

namespace tv {

// Messages and questions as modal message boxes over the active window.
class QtPrompter : public Prompter {
public:
    void Tell(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
};

}  // namespace tv
