#pragma once

#include <cstdio>

#include "canvas/Prompter.h"

namespace tv {

// Messages and questions as modal message boxes over the active window. Messages about a file
// are also written as one line to the log stream (stderr unless a test gives another).
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(std::FILE* log = stderr) : m_log(log) {}

    void Tell(const std::string& text) override;
    void TellAboutFile(const std::string& text, const FileProblem& problem) override;
    bool AskYesNo(const std::string& question) override;

private:
    std::FILE* m_log;
};

}  // namespace tv
