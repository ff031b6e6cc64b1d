/*
 * Runs the batch tool's brushes command as a separate process and checks its exit code, both
 * output streams and, where one can be written, the library file left behind. Each test works in
 * its own temporary directory and passes a path to one helper, which goes through the shell and
 * reads the captured streams back.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "ArchiveBytes.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace tv {
namespace {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the built tool on a brush library path, capturing what it prints.
RunResult RunBrushes(const TempDir& dir, const std::string& libraryPath) {
    const std::string out = dir.File("stdout.txt");
    const std::string err = dir.File("stderr.txt");
    // The shell sees each path inside single quotes, so a path may hold spaces but not a single
    // quote.
    const std::string command = std::string("'") + TV_BATCH_TOOL + "' brushes '" + libraryPath +
                                "' >'" + out + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    RunResult result;
    // std::system returns a wait status, not the exit code; -1 marks an abnormal end and cannot
    // collide with a real code, 0 to 255.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadText(out);
    result.err = ReadText(err);
    return result;
}

std::string FreeLines() {
    std::string lines;
    for (int slot = 0; slot < 10; ++slot) {
        lines += std::to_string(slot) + "\t\tEmptySlot\t0\t0\t0\t0\t0\t0\n";
    }
    return lines;
}

TEST(BrushesCommand, MissingFileIsCreatedAndTenFreeSlotsArePrinted) {
    TempDir dir;
    const std::string path = dir.File("customBrush.vel");
    const RunResult run = RunBrushes(dir, path);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, FreeLines());
    // Ten records with empty names take 29 bytes each, 290 in all; the other 34 bytes are stored
    // around them.
    EXPECT_EQ(ReadBytes(path).size(), 324u);
}

TEST(BrushesCommand, PrintsEachSlotWithNameKindAndParameters) {
    TempDir dir;
    const std::string path = dir.File("lib.vel");
    std::array<SlotValues, 10> slots;
    for (SlotValues& slot : slots) {
        slot.kind = 6;
    }
    slots[0] = {"Custom Brush", 5, {20, 20, 70, 10, 150, 100}};
    // Kind 7 has no name and prints as a number. The tab in the name must come out escaped, since
    // tabs separate the fields, and the backslash doubled.
    slots[3] = {"odd\tname\\", 7, {-1, 0, 1, 2, 3, 2147483647}};
    WriteBytes(path, CanonicalFile(slots).Data());

    const RunResult run = RunBrushes(dir, path);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    std::istringstream lines(run.out);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) {
        all.push_back(line);
    }
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all[0], "0\tCustom Brush\tPen\t20\t20\t70\t10\t150\t100");
    EXPECT_EQ(all[1], "1\t\tEmptySlot\t0\t0\t0\t0\t0\t0");
    EXPECT_EQ(all[3], "3\todd\\x09name\\\\\t7\t-1\t0\t1\t2\t3\t2147483647");
}

TEST(BrushesCommand, CorruptFileIsReportedRewrittenAndExitsOne) {
    TempDir dir;
    const std::string path = dir.File("customBrush.vel");
    // The length 10 matches the text, so the class name is complete but wrong.
    WriteBytes(path, ArchiveBytes().Word(0xFFFF).Word(0).Word(10).Text("NotABrush!").Data());
    const RunResult run = RunBrushes(dir, path);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "tesselveller-batch: Custom brush file is corrupt. Reload file. (" + path +
                           ": the brush data is damaged)\n");
    EXPECT_EQ(run.out, FreeLines());
    EXPECT_EQ(ReadBytes(path).size(), 324u);
}

TEST(BrushesCommand, UnwritableLocationIsReportedAndExitsOne) {
    TempDir dir;
    // The parent directory is never created, so saving fails while the capture files beside it
    // still work.
    const std::string path = dir.File("no-such-dir/customBrush.vel");
    const RunResult run = RunBrushes(dir, path);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "tesselveller-batch: Can't save custom brush (" + path +
                           ": No such file or directory)\n");
    EXPECT_EQ(run.out, FreeLines());
}

}  // namespace
}  // namespace tv
