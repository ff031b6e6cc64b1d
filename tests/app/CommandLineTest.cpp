/*
 * Checks how command lines are read and how the program answers them. A table of cases drives one
 * parameterised test, which parses the arguments, compares the request and file name, and then
 * lets Finish write into string streams so that both outputs and the exit status can be checked. A
 * separate test covers the overload that takes main's argc and argv.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "support/CaseName.h"

namespace tv {
namespace {

using Request = CommandLine::Request;

// One command line, without the program name, and the result expected from it.
struct ArgumentsCase {
    const char* name;
    std::vector<std::string> arguments;
    Request request;
    // Also set for cases that do not open a file: a name read before the help option or the
    // mistake is kept.
    std::string fileName;
    // For a misuse: what the first line of the message says is wrong.
    std::string problem;
};

class CommandLineCases : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(CommandLineCases, ReadsTheRequest) {
    const ArgumentsCase& c = GetParam();
    const CommandLine commandLine = CommandLine::Parse(c.arguments);
    EXPECT_EQ(commandLine.GetRequest(), c.request);
    // Only Run lets the program go on; help, version and misuse all end it.
    EXPECT_EQ(commandLine.EndsProgram(), c.request != Request::Run);
    EXPECT_EQ(commandLine.GetFileName(), c.fileName);

    // Separate streams show that an answer goes to the right one and that the other stays empty.
    std::ostringstream out;
    std::ostringstream err;
    const int status = commandLine.Finish(out, err);
    switch (c.request) {
        case Request::Run:
            EXPECT_EQ(status, 0);
            EXPECT_EQ(out.str(), "");
            EXPECT_EQ(err.str(), "");
            break;
        case Request::Help:
            EXPECT_EQ(status, 0);
            // Searching backwards from position 0 can match only at the very start, so this tests
            // that the help begins with the usage line.
            EXPECT_EQ(out.str().rfind("Usage: tesselveller [OPTION]... [FILE]\n", 0), 0u)
                << out.str();
            EXPECT_NE(out.str().find("--version"), std::string::npos);
            EXPECT_EQ(err.str(), "");
            break;
        case Request::Version:
            EXPECT_EQ(status, 0);
            EXPECT_EQ(out.str(), "tesselveller (Tessel Veller) 1.0\n");
            EXPECT_EQ(err.str(), "");
            break;
        case Request::Misuse:
            // Misuse has its own status, 2, and leaves standard output empty, so a script can tell
            // it from a request for help.
            EXPECT_EQ(status, 2);
            EXPECT_EQ(out.str(), "");
            EXPECT_EQ(err.str(), "tesselveller: " + c.problem +
                                     "\nUsage: tesselveller [OPTION]... [FILE]\n"
                                     "Try 'tesselveller --help' for more information.\n");
            break;
    }
}

// The first request met decides, and what follows it is not read: "-x page.tif" leaves the file
// name empty, while "page.tif --help" keeps it. With two files the first name stays. A Qt option
// that takes a value also takes the next argument, so "offscreen" is not mistaken for the file;
// one that is last in line lacks its value and is a misuse.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineCases,
    ::testing::Values(
        ArgumentsCase{"NothingStartsANewPage", {}, Request::Run, "", ""},
        ArgumentsCase{"AFileIsOpened", {"page.tif"}, Request::Run, "page.tif", ""},
        ArgumentsCase{"LongHelp", {"--help"}, Request::Help, "", ""},
        ArgumentsCase{"ShortHelp", {"-h"}, Request::Help, "", ""},
        ArgumentsCase{"HelpAfterAFile", {"page.tif", "--help"}, Request::Help, "page.tif", ""},
        ArgumentsCase{"LongVersion", {"--version"}, Request::Version, "", ""},
        ArgumentsCase{"ShortVersion", {"-v"}, Request::Version, "", ""},
        ArgumentsCase{
            "UnknownLongOption", {"--bogus"}, Request::Misuse, "", "unknown option '--bogus'"},
        ArgumentsCase{"UnknownShortOptionBeforeAFile",
                      {"-x", "page.tif"},
                      Request::Misuse,
                      "",
                      "unknown option '-x'"},
        ArgumentsCase{"TheFirstRequestWins",
                      {"--bogus", "--help"},
                      Request::Misuse,
                      "",
                      "unknown option '--bogus'"},
        ArgumentsCase{"TwoFiles",
                      {"a.tif", "b.tif"},
                      Request::Misuse,
                      "a.tif",
                      "only one file can be opened"},
        ArgumentsCase{"QtOptionValueIsNotTheFile",
                      {"-platform", "offscreen", "page.tif"},
                      Request::Run,
                      "page.tif",
                      ""},
        ArgumentsCase{"QtOptionWithTwoDashesAndAttachedValue",
                      {"--style=fusion", "page.tif"},
                      Request::Run,
                      "page.tif",
                      ""},
        ArgumentsCase{"QtFlag", {"-reverse", "page.tif"}, Request::Run, "page.tif", ""},
        ArgumentsCase{"QtOptionWithoutItsValue",
                      {"page.tif", "-style"},
                      Request::Misuse,
                      "page.tif",
                      "option '-style' needs a value"},
        ArgumentsCase{"DoubleDashEndsTheOptions", {"--", "-odd.tif"}, Request::Run, "-odd.tif", ""},
        ArgumentsCase{"ALoneDashIsAFileName", {"-"}, Request::Run, "-", ""}),
    CaseName());

TEST(CommandLine, ParsesMainsArguments) {
    // The count passed below is 4: the program name is included, the closing null is not. The name
    // must be skipped, or it would be taken for the file.
    const char* argv[] = {"tesselveller", "-platform", "xcb", "sketch.tif", nullptr};
    const CommandLine commandLine = CommandLine::Parse(4, argv);
    EXPECT_EQ(commandLine.GetRequest(), Request::Run);
    EXPECT_EQ(commandLine.GetFileName(), "sketch.tif");

    // With the program name alone there is no file.
    const char* bare[] = {"tesselveller", nullptr};
    EXPECT_EQ(CommandLine::Parse(1, bare).GetFileName(), "");
}

}  // namespace
}  // namespace tv
