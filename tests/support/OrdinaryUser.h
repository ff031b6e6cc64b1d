#pragma once

#include <functional>
#include <string>

namespace tv {

// Runs a check as a user whom file permissions stop. Root passes every permission check, so
// for root the check runs in a child process that has become the user "nobody"; anyone else
// runs it in place. The check returns what went wrong, empty when nothing did; the result is
// that text, or why the child could not run it.
class OrdinaryUser {
public:
    static std::string Run(const std::function<std::string()>& check);
    // Lets "nobody" into a directory of the test (its own files keep their modes).
    static void OpenDirectory(const std::string& path);
};

}  // namespace tv
