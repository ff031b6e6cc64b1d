#pragma once

#include <string>
#include <vector>

namespace tv {

// One line of a stroke script, checked for its command name and arguments.
struct ScriptLine {
    int number = 0;
    std::string command;
    std::vector<int> numbers;
    // The rest of the line for commands that take a path (which may hold spaces).
    std::string path;
};

// A parsed stroke script: one command a line, '#' starts a comment, blank lines are skipped.
class StrokeScript {
public:
    // False with a message naming the line when any line is bad; nothing is parsed then.
    bool Parse(const std::string& text);

    const std::vector<ScriptLine>& Lines() const { return m_lines; }
    const std::string& Error() const { return m_error; }

private:
    bool ParseLine(int number, const std::string& line);

    std::vector<ScriptLine> m_lines;
    std::string m_error;
};

}  // namespace tv
