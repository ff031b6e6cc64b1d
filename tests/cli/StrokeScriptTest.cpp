/*
 * Feeds script text to the parser alone, without running it. Good text must yield one entry per
 * command with its source line, numbers or path; bad text must yield an error that starts with the
 * line and no entries at all.
 */
#include <gtest/gtest.h>

#include "cli/StrokeScript.h"
#include "support/CaseName.h"

namespace tv {
namespace {

TEST(StrokeScript, ParsesCommandsCommentsAndBlankLines) {
    StrokeScript script;
    ASSERT_TRUE(
        script.Parse("# a page\npage 10 20\n\n  brush 2 45 20 100 50 20 20  # soft\n"
                     "down -3 4 1024\nsave-pam out dir/my page.pam\n"))
        << script.Error();
    // Six source lines give four entries, as the comment and the blank line are dropped but still
    // counted: brush is entry 1 with line number 4. A path keeps its inner spaces.
    ASSERT_EQ(script.Lines().size(), 4u);
    EXPECT_EQ(script.Lines()[0].command, "page");
    EXPECT_EQ(script.Lines()[0].numbers, std::vector<int>({10, 20}));
    EXPECT_EQ(script.Lines()[1].number, 4);
    EXPECT_EQ(script.Lines()[1].numbers, std::vector<int>({2, 45, 20, 100, 50, 20, 20}));
    EXPECT_EQ(script.Lines()[2].numbers, std::vector<int>({-3, 4, 1024}));
    EXPECT_EQ(script.Lines()[3].path, "out dir/my page.pam");
}

struct BadLineCase {
    const char* name;
    const char* script;
    const char* error;
};

class BadLineTest : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(BadLineTest, NamesTheLineAndParsesNothing) {
    StrokeScript script;
    EXPECT_FALSE(script.Parse(GetParam().script));
    // rfind from position 0 can match only at the start, so the table needs just the beginning of
    // each message.
    EXPECT_EQ(script.Error().rfind(GetParam().error, 0), 0u) << script.Error();
    EXPECT_TRUE(script.Lines().empty());
}

// A wrong count, a word and a value out of range share one message, so page 0 5 is told that page
// takes 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLineTest,
    ::testing::Values(BadLineCase{"UnknownCommand", "page 5 5\npaint 1 2\n", "line 2: unknown"},
                      BadLineCase{"TooFewNumbers", "page 5\n", "line 1: page takes 2"},
                      BadLineCase{"TooManyNumbers", "page 5 5 5\n", "line 1: page takes 2"},
                      BadLineCase{"NotANumber", "page 5 five\n", "line 1: page takes 2"},
                      BadLineCase{"FractionIsNotAWholeNumber", "down 1.5 2 3\n", "line 1: down"},
                      BadLineCase{"ZeroPage", "page 0 5\n", "line 1: page takes 2"},
                      BadLineCase{"ColourOutOfRange", "color 256 0 0 0\n", "line 1: color"},
                      BadLineCase{"NumberTooLarge", "scale 99999999999\n", "line 1: scale"},
                      BadLineCase{"ArgumentsToFlush", "flush now\n", "line 1: flush takes no"},
                      BadLineCase{"MissingPath", "save-pam   # nothing\n", "line 1: save-pam"}),
    CaseName());

}  // namespace
}  // namespace tv
