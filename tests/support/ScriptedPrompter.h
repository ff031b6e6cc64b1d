#pragma once

#include <deque>
#include <string>
#include <vector>

#include "canvas/Prompter.h"

namespace tv {

// Records every text it is told or asked, and answers questions from a script (No once the
// script runs out). A message about a file goes among the texts like any other, and its path and
// reason among the file problems.
class ScriptedPrompter : public Prompter {
public:
    void Tell(const std::string& text) override;
    void TellAboutFile(const std::string& text, const FileProblem& problem) override;
    bool AskYesNo(const std::string& question) override;

    void QueueAnswer(bool yes) { m_answers.push_back(yes); }
    const std::vector<std::string>& Texts() const { return m_texts; }
    const std::vector<std::string>& Questions() const { return m_questions; }
    const std::vector<FileProblem>& FileProblems() const { return m_fileProblems; }
    void Forget();

private:
    std::vector<std::string> m_texts;
    std::vector<std::string> m_questions;
    std::vector<FileProblem> m_fileProblems;
    std::deque<bool> m_answers;
};

}  // namespace tv
