/*
 * Reads the first argument as a command and passes the rest to the matching Run function, whose
 * result becomes the exit status. Each command needs its exact number of arguments; anything else
 * falls through to the usage text and status 2.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/BrushesCommand.h"
#include "cli/ConvertCommand.h"
#include "cli/ReplayCommand.h"

namespace {

constexpr const char* kUsage =
    "Usage: tesselveller-batch COMMAND ARGUMENTS\n"
    "\n"
    "Commands:\n"
    "  replay SCRIPT       paint the strokes of a stroke script onto a page\n"
    "  brushes PATH        load a custom brush library and print its ten slots\n"
    "  convert IN OUT      open a picture or page file and save it by OUT's extension\n";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        // Help that was asked for is normal output with status 0; a call with no arguments is a
        // mistake, so the same text goes to stderr with status 2.
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "replay" && rest.size() == 1) {
        return tv::RunReplayCommand(rest[0]);
    }
    if (command == "convert" && rest.size() == 2) {
        return tv::RunConvertCommand(rest[0], rest[1]);
    }
    if (command == "brushes" && rest.size() == 1) {
        return tv::RunBrushesCommand(rest[0]);
    }
    std::fprintf(stderr, "tesselveller-batch: unknown command or wrong arguments: %s\n\n%s",
                 command.c_str(), kUsage);
    return 2;
}
