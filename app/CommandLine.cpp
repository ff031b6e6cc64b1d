/*
 * Sorts the program's arguments into a file to open, a request for help or the version, or a
 * misuse with its message. Parse() walks the arguments and gives each to Take(), which records the
 * outcome in the object and may step over an option's value. Finish() then prints what the outcome
 * calls for and returns the exit status. Options meant for Qt are recognised only so that they and
 * their values are not mistaken for errors or file names.
 */
#include "app/CommandLine.h"

#include <string_view>
#include <utility>

#include "app/AppNames.h"

namespace tv {

namespace {

constexpr const char* kUsage = "Usage: tesselveller [OPTION]... [FILE]\n";

constexpr const char* kHelp =
    "Paint with a pen tablet or the mouse on a page of layers.\n"
    "\n"
    "FILE is a page to open: a layered TIFF page, or a PNG, JPEG or BMP picture.\n"
    "Without FILE the program starts with a new page.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  -v, --version  print the version and exit\n"
    "\n"
    "Qt's window system options, such as -platform NAME or -style NAME, are passed on to Qt.\n";

// Qt's options, which QApplication takes out of the arguments itself; Qt accepts them with one
// dash or two.
struct ToolkitOption {
    const char* name;
    // The value may follow as the next argument or be attached with an equals sign.
    bool takesValue;
};

constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"name", true},
    {"style", true},
    {"stylesheet", true},
    {"qmljsdebugger", true},
    {"reverse", false},
    {"widgetcount", false},
    {"sync", false},
    {"nograb", false},
    {"dograb", false},
};

// The option's name without its dashes and without a "=value" part.
std::string_view OptionName(std::string_view argument) {
    // The argument must begin with a dash, as Take() makes sure. Both "--style=x" and "-style"
    // give "style".
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    return argument.substr(0, argument.find('='));
}

// Matches the whole name, so a shortened one is not found; the result is null for an option not in
// the table.
const ToolkitOption* FindToolkitOption(std::string_view argument) {
    const std::string_view name = OptionName(argument);
    for (const ToolkitOption& option : kToolkitOptions) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
    CommandLine commandLine;
    // Take() may move i past a value. Arguments after the one that ends the program are not looked
    // at.
    for (std::size_t i = 0; i < arguments.size() && !commandLine.EndsProgram(); ++i) {
        commandLine.Take(arguments, i);
    }
    return commandLine;
}

CommandLine CommandLine::Parse(int argc, const char* const* argv) {
    // Leaves out argv[0], the program's name. The test also covers an argc of 0, where argv + 1
    // would lie past the end.
    return Parse(argc > 1 ? std::vector<std::string>(argv + 1, argv + argc)
                          : std::vector<std::string>());
}

void CommandLine::Take(const std::vector<std::string>& arguments, std::size_t& index) {
    const std::string& argument = arguments[index];
    // A lone "-" counts as a file name, and so does everything after "--", even "-h".
    const bool isOption = !m_optionsEnded && argument.size() > 1 && argument[0] == '-';
    if (!isOption) {
        if (!m_fileName.empty()) {
            Misuse("only one file can be opened");
            return;
        }
        m_fileName = argument;
        return;
    }
    if (argument == "--") {
        m_optionsEnded = true;
    } else if (argument == "-h" || argument == "--help") {
        m_request = Request::Help;
    } else if (argument == "-v" || argument == "--version") {
        m_request = Request::Version;
    } else if (const ToolkitOption* option = FindToolkitOption(argument)) {
        const bool valueAttached = argument.find('=') != std::string::npos;
        if (option->takesValue && !valueAttached) {
            // "-style" as the last argument is a misuse, while "-style=x" needs nothing after it.
            if (index + 1 >= arguments.size()) {
                Misuse("option '" + argument + "' needs a value");
                return;
            }
            // Steps over the value unread, so one that begins with a dash is not taken for an
            // option.
            ++index;
        }
    } else {
        Misuse("unknown option '" + argument + "'");
    }
}

void CommandLine::Misuse(std::string problem) {
    m_request = Request::Misuse;
    m_problem = std::move(problem);
}

// Help and version go to out with status 0, a misuse to err with status 2. For a normal run it
// prints nothing and returns 0.
int CommandLine::Finish(std::ostream& out, std::ostream& err) const {
    switch (m_request) {
        case Request::Help:
            out << kUsage << kHelp;
            return 0;
        case Request::Version:
            out << kProgramName << " (Tessel Veller) " << TV_VERSION << "\n";
            return 0;
        case Request::Misuse:
            err << kProgramName << ": " << m_problem << "\n"
                << kUsage << "Try '" << kProgramName << " --help' for more information.\n";
            return 2;
        case Request::Run:
            break;
    }
    return 0;
}

}  // namespace tv
