#pragma once

#include <deque>
#include <string>
#include <vector>

#include "canvas/Prompter.h"

namespace tv {

// Records every text it is told or asked, and answers questions from a script (No once the
// script runs out).
class ScriptedPrompter : public Prompter {
public:
    void Tell(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;

    void QueueAnswer(bool yes) { m_answers.push_back(yes); }
    const std::vector<std::string>& Texts() const { return m_texts; }
    const std::vector<std::string>& Questions() const { return m_questions; }
    void Forget();

private:
    std::vector<std::string> m_texts;
    std::vector<std::string> m_questions;
    std::deque<bool> m_answers;
};

}  // namespace tv
