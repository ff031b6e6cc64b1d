/*
 * Passes messages on to the outer prompter, but between HoldMessages and ReleaseHeld keeps the
 * first text given to Tell for the caller and drops later ones.
 */
#include "cli/ScriptPrompter.h"

namespace tv {

void ScriptPrompter::Tell(const std::string& text) {
    if (!m_holding) {
        m_outer.Tell(text);
    } else if (m_held.empty()) {
        m_held = text;
    }
}

void ScriptPrompter::TellAboutFile(const std::string& text, const FileProblem& problem) {
    m_outer.TellAboutFile(text, problem);
}

bool ScriptPrompter::AskYesNo(const std::string& question) {
    if (!m_holding) {
        return m_outer.AskYesNo(question);
    }
    // Goes straight to the outer prompter, since a held text would make the answered question look
    // like a refusal.
    m_outer.Tell(question + " (answered Yes)");
    return true;
}

void ScriptPrompter::HoldMessages() {
    m_holding = true;
    m_held.clear();
}

std::string ScriptPrompter::ReleaseHeld() {
    m_holding = false;
    std::string held;
    held.swap(m_held);
    return held;
}

}  // namespace tv
