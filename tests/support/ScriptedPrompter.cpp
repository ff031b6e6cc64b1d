/*
 * Stands in for the user's prompts: each message or question is recorded, and questions take their
 * answers from the front of a queue.
 */
#include "support/ScriptedPrompter.h"

namespace tv {

void ScriptedPrompter::Tell(const std::string& text) { m_texts.push_back(text); }

void ScriptedPrompter::TellAboutFile(const std::string& text, const FileProblem& problem) {
    m_texts.push_back(text);
    m_fileProblems.push_back(problem);
}

bool ScriptedPrompter::AskYesNo(const std::string& question) {
    m_questions.push_back(question);
    if (m_answers.empty()) {
        return false;
    }
    const bool answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

// Clears only the records; answers still queued stay for later questions.
void ScriptedPrompter::Forget() {
    m_texts.clear();
    m_questions.clear();
    m_fileProblems.clear();
}

}  // namespace tv
