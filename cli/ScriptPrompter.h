#pragma once

#include <string>

#include "canvas/Prompter.h"

namespace tv {

// The page's messages while a script runs. Most go straight on to the tool's prompter. While a
// layer-window command runs they are held instead: the first text told becomes the error of
// the script's line, and the merge question is answered Yes, since a script that merges means
// it and has nobody to ask.
class ScriptPrompter : public Prompter {
public:
    explicit ScriptPrompter(Prompter& outer) : m_outer(outer) {}

    void Tell(const std::string& text) override;
    void TellAboutFile(const std::string& text, const FileProblem& problem) override;
    bool AskYesNo(const std::string& question) override;

    void HoldMessages();
    // Stops holding; the first text told since HoldMessages, or an empty one.
    std::string ReleaseHeld();

private:
    Prompter& m_outer;
    bool m_holding = false;
    std::string m_held;
};

}  // namespace tv
