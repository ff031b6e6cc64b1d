#pragma once

#include <string>

#include "pagefile/Failure.h"

namespace tv {

// How code below the user interface reports to the user: a text with an OK button, or a Yes/No
// question. The application answers with message boxes, the headless tool on stderr, tests with
// a scripted fake.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void Tell(const std::string& text) = 0;
    virtual bool AskYesNo(const std::string& question) = 0;

    // Tells the text of a failure, so that each text is written in one place only.
    void TellFailure(Failure failure) { Tell(FailureText(failure)); }
};

}  // namespace tv
