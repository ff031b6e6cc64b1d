/*
 * Turns the text of a stroke script into a list of checked lines, or into one message about the
 * first bad line. Parse splits the text and hands each line to ParseLine, which looks the command
 * up in a fixed table and tests the arguments against that row. Only the form is checked here, not
 * whether a command makes sense at its place in the script.
 */
#include "cli/StrokeScript.h"

#include <array>
#include <charconv>
#include <climits>
#include <sstream>

namespace tv {

namespace {

// What follows a command's name: whole numbers within a range, then optionally a path.
struct CommandShape {
    const char* name;
    int numberCount;
    int minimum;
    int maximum;
    bool takesPath;
};

// The array's length is deduced from the rows, so a new command needs no count changed. Where a
// row takes no numbers, its range is never tested and the zeros are filler.
constexpr std::array kCommands = {
    CommandShape{"page", 2, 1, INT_MAX, false},
    CommandShape{"layer", 0, 0, 0, false},
    CommandShape{"active", 1, 0, INT_MAX, false},
    CommandShape{"scale", 1, 0, INT_MAX, false},
    CommandShape{"brush", 7, INT_MIN, INT_MAX, false},
    CommandShape{"color", 4, 0, 255, false},
    CommandShape{"down", 3, INT_MIN, INT_MAX, false},
    CommandShape{"move", 3, INT_MIN, INT_MAX, false},
    CommandShape{"flush", 0, 0, 0, false},
    CommandShape{"up", 0, 0, 0, false},
    CommandShape{"label-down", 2, INT_MIN, INT_MAX, false},
    CommandShape{"label-move", 2, INT_MIN, INT_MAX, false},
    CommandShape{"label-flush", 0, 0, 0, false},
    CommandShape{"label-up", 0, 0, 0, false},
    CommandShape{"save-pam", 0, 0, 0, true},
    CommandShape{"open", 0, 0, 0, true},
    CommandShape{"grow", 2, 0, INT_MAX, false},
    CommandShape{"save", 0, 0, 0, true},
    CommandShape{"insert-layer", 0, 0, 0, false},
    CommandShape{"delete-layer", 0, 0, 0, false},
    CommandShape{"move-layer-up", 1, 0, INT_MAX, false},
    CommandShape{"move-layer-down", 1, 0, INT_MAX, false},
    CommandShape{"merge-down", 0, 0, 0, false},
    CommandShape{"merge-all", 0, 0, 0, false},
    CommandShape{"show-layer", 1, 0, INT_MAX, false},
    CommandShape{"hide-layer", 1, 0, INT_MAX, false},
    CommandShape{"select-layer", 1, 0, INT_MAX, false},
    CommandShape{"undo", 0, 0, 0, false},
    CommandShape{"redo", 0, 0, 0, false},
};

const CommandShape* FindCommand(const std::string& name) {
    for (const CommandShape& shape : kCommands) {
        if (name == shape.name) {
            return &shape;
        }
    }
    return nullptr;
}

// Accepts a token only when from_chars uses all of it: "12x" stops at the x and fails, as do "+5",
// "1.5" and a number too big for int.
bool ParseInt(const std::string& token, int* value) {
    const char* end = token.data() + token.size();
    const auto [next, error] = std::from_chars(token.data(), end, *value);
    return error == std::errc() && next == end;
}

std::string Trim(const std::string& text) {
    // The set includes \r because getline cuts at \n and leaves the \r on lines that end in CRLF.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string RangeText(const CommandShape& shape) {
    // Rows with no lower limit have no upper one either, so this test comes first; the next would
    // print INT_MIN as the least value.
    if (shape.minimum == INT_MIN) {
        return "whole numbers";
    }
    if (shape.maximum == INT_MAX) {
        return "whole numbers of at least " + std::to_string(shape.minimum);
    }
    return "whole numbers from " + std::to_string(shape.minimum) + " to " +
           std::to_string(shape.maximum);
}

}  // namespace

bool StrokeScript::Parse(const std::string& text) {
    m_lines.clear();
    m_error.clear();
    std::istringstream input(text);
    std::string line;
    // Blank and comment lines count too, so the number in a message matches the line in the text.
    for (int number = 1; std::getline(input, line); ++number) {
        if (!ParseLine(number, line)) {
            m_lines.clear();
            return false;
        }
    }
    return true;
}

bool StrokeScript::ParseLine(int number, const std::string& rawLine) {
    // The comment is cut before the words are read, so a path cannot contain '#': "save a#1.tif"
    // yields the path "a".
    const std::string line = Trim(rawLine.substr(0, rawLine.find('#')));
    if (line.empty()) {
        return true;
    }
    std::istringstream words(line);
    ScriptLine parsed;
    parsed.number = number;
    words >> parsed.command;
    const auto fail = [&](const std::string& message) {
        m_error = "line " + std::to_string(number) + ": " + message;
        return false;
    };
    const CommandShape* shape = FindCommand(parsed.command);
    if (!shape) {
        return fail("unknown command '" + parsed.command + "'");
    }
    const std::string usage = std::string(shape->name) + " takes " +
                              std::to_string(shape->numberCount) + " " + RangeText(*shape);
    for (int index = 0; index < shape->numberCount; ++index) {
        std::string token;
        int value = 0;
        // In "color 10 20 300 0" the third value parses but exceeds 255, so the message ends
        // "color takes 4 whole numbers from 0 to 255". A missing number fails here too.
        if (!(words >> token) || !ParseInt(token, &value) || value < shape->minimum ||
            value > shape->maximum) {
            return fail(shape->numberCount == 0 ? std::string(shape->name) + " takes no arguments"
                                                : usage);
        }
        parsed.numbers.push_back(value);
    }
    // Takes what the number loop left unread. Reading to the end keeps inner spaces, so "open my
    // page.tif" gives "my page.tif"; after a command without a path, any text here is surplus.
    std::string rest;
    std::getline(words, rest);
    rest = Trim(rest);
    if (shape->takesPath) {
        if (rest.empty()) {
            return fail(std::string(shape->name) + " needs a file path");
        }
        parsed.path = rest;
    } else if (!rest.empty()) {
        return fail(shape->numberCount == 0 ? std::string(shape->name) + " takes no arguments"
                                            : usage + ", and nothing more");
    }
    m_lines.push_back(std::move(parsed));
    return true;
}

}  // namespace tv
