#pragma once

#include <string>

#include "canvas/FileProblem.h"
#include "pagefile/Failure.h"

namespace tv {

// How code below the user interface reports to the user: a text with an OK button, or a Yes/No
// question. The application answers with message boxes, the headless tool on stderr, tests with
// a scripted fake.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void Tell(const std::string& text) = 0;
    // A message about a file: the user is told the text exactly as Tell tells it, and the file's
    // path and reason go on record beside it (on stderr), where a text alone would not say which
    // file or why.
    virtual void TellAboutFile(const std::string& text, const FileProblem& problem) = 0;
    virtual bool AskYesNo(const std::string& question) = 0;

    // Tells the text of a failure, so that each text is written in one place only.
    void TellFailure(Failure failure) { Tell(FailureText(failure)); }
    void TellFailure(Failure failure, const FileProblem& problem) {
        TellAboutFile(FailureText(failure), problem);
    }

    // The one line a message about a file is recorded as:
    // "program: text (path: reason)", or "program: text (path)" when no reason is known.
    static std::string FileMessageLine(const std::string& program, const std::string& text,
                                       const FileProblem& problem);
};

}  // namespace tv
