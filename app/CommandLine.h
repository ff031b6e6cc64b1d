#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tv {

// What the program's arguments ask for: help, the version, or a run with an optional file to
// open. Qt's own window-system options (-platform NAME, -style NAME, ...) are let through for
// QApplication to take; any other option is a misuse. Read before QApplication is made, so
// that --help and --version work without a display.
class CommandLine {
public:
    enum class Request { Run, Help, Version, Misuse };

    // The arguments after the program's name.
    static CommandLine Parse(const std::vector<std::string>& arguments);
    static CommandLine Parse(int argc, const char* const* argv);

    Request GetRequest() const { return m_request; }
    // The file to open at start; empty for a new page.
    const std::string& GetFileName() const { return m_fileName; }
    // True when the program ends after Finish instead of starting.
    bool EndsProgram() const { return m_request != Request::Run; }
    // Prints what the request prints, help and version to out and a misuse to err, and gives
    // the exit status: 0, or 2 for a misuse.
    int Finish(std::ostream& out, std::ostream& err) const;

private:
    // Takes one argument, and the next as well when it is the value of a Qt option.
    void Take(const std::vector<std::string>& arguments, std::size_t& index);
    void Misuse(std::string problem);

    Request m_request = Request::Run;
    std::string m_fileName;
    std::string m_problem;
    bool m_optionsEnded = false;
};

}  // namespace tv
