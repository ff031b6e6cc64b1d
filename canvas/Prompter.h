#pragma once

#include <string>

namespace tv {

// How code below the user interface reports to the user: a text with an OK button, or a Yes/No
// question. The application answers with message boxes, the headless tool on stderr, tests with
// a scripted fake.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void Tell(const std::string& text) = 0;
    virtual bool AskYesNo(const std::string& question) = 0;
};

}  // namespace tv
