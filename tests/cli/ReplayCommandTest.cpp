/*
 * Runs the batch tool as a separate process and judges it by its exit code, its error output and
 * the files it leaves. The tool works inside a temporary directory made for the test, so relative
 * save paths land there. Exit code 2 goes with a script line that is malformed or can't run, 1
 * with an engine or save failure. Saved images are read back as pixels, in one test against the
 * same strokes made directly on a canvas. The last tests put a script's save and the convert
 * command through the same checks on links, read-only files and pipes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "canvas/Canvas.h"
#include "raster/Surface.h"
#include "support/FileBytes.h"
#include "support/OrdinaryUser.h"
#include "support/PamImage.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

struct RunResult {
    // Stays -1 for a run that had no normal exit, a value no exit status can have.
    int exitCode = -1;
    std::string stderrText;
};

class ReplayCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep parallel runs apart. A parameterised test has a slash
        // in its name, so its directory is nested and needs create_directories.
        directory = fs::temp_directory_path() /
                    ("tv-replay-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        // Process ids come round again, so leftovers under the same name are cleared first.
        fs::remove_all(directory);
        fs::create_directories(directory);
    }
    void TearDown() override { fs::remove_all(directory); }

    std::string WriteScript(const std::string& text) {
        const fs::path path = directory / "script.tvs";
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the tool starts. Each call overwrites the previous script.
        std::ofstream(path) << text;
        return path.string();
    }

    RunResult Replay(const std::string& scriptPath) { return Tool("replay '" + scriptPath + "'"); }

    RunResult Tool(const std::string& arguments) {
        const fs::path errors = directory / "stderr.txt";
        // The tool starts after the cd, so a relative TV_BATCH_TOOL would be looked up in the test
        // directory. The single quotes keep paths with spaces whole, but a path must not contain a
        // single quote itself.
        const std::string command = "cd '" + directory.string() + "' && '" + TV_BATCH_TOOL + "' " +
                                    arguments + " 2>'" + errors.string() + "'";
        const int status = std::system(command.c_str());
        RunResult result;
        // system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512
        // and has to be unpacked.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.stderrText = ReadText(errors.string());
        return result;
    }

    fs::path directory;
};

TEST_F(ReplayCommandTest, ExampleScriptWritesEveryLayerThenEveryLabel) {
    // The script lies in the examples folder, yet its output is expected in the test directory:
    // relative paths follow the working directory, not the script.
    const RunResult result = Replay(std::string(TV_EXAMPLES_DIR) + "/first-strokes.tvs");
    ASSERT_EQ(result.exitCode, 0) << result.stderrText;
    std::vector<PamImage> images;
    ASSERT_TRUE(ReadPamImages(ReadText((directory / "first-strokes.pam").string()), &images));
    ASSERT_EQ(images.size(), 4u);
    for (int index : {0, 1}) {
        EXPECT_EQ(images[index].width, 320);
        EXPECT_EQ(images[index].height, 200);
        // Two layers give four images, pictures at 0 and 1 and labels at 2 and 3, so a layer's
        // label is two places after its picture.
        EXPECT_EQ(images[index + 2].width, 180);
        EXPECT_EQ(images[index + 2].height, 60);
    }
    // The pencil line on the front layer, the red wave behind it, erased where the eraser went.
    EXPECT_GT(images[0].At(160, 40, 3), 0);
    // The last argument of At is the channel: 0 is red, 1 green, 2 blue and 3 alpha.
    EXPECT_NEAR(images[1].At(100, 110, 0), 200, 2);
    EXPECT_GT(images[1].At(100, 110, 3), 100);
    EXPECT_GT(images[1].At(130, 132, 3), 100);
    EXPECT_EQ(images[1].At(150, 146, 3), 0);
    // Handwriting on the front layer's label; the second label stays white.
    EXPECT_LT(images[2].At(61, 40, 1), 128);
    EXPECT_EQ(images[3].At(61, 40, 1), 255);
}

// The tool drives the page exactly as the window does: the same calls in the same order give
// the same pixels.
TEST_F(ReplayCommandTest, ReplayMatchesTheSameCallsMadeDirectly) {
    // The first brush number is the kind and the other six are its parameters. The script gives x,
    // y and then pressure, while PenSample takes pressure first: move 20 9 700 becomes
    // PenSample{700, 20, 9}.
    const std::string script = WriteScript(
        "page 48 32\nscale 1000\nbrush 4 9 2 150 50 220 40\ncolor 255 10 200 30\n"
        "down 5 5 100\nmove 20 9 700\nmove 40 25 300\nflush\nup\nsave-pam out.pam\n");
    ASSERT_EQ(Replay(script).exitCode, 0);
    std::vector<PamImage> images;
    ASSERT_TRUE(ReadPamImages(ReadText((directory / "out.pam").string()), &images));
    ASSERT_EQ(images.size(), 2u);

    ScriptedPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(48, 32, 100, 30);
    // The page command brings its first layer with it; a canvas set up by hand needs this call.
    ASSERT_TRUE(canvas.AddLayer());
    Stroke& stroke = canvas.GetStroke();
    stroke.SetPressureScale(1000);
    PenState& pen = canvas.GetPenState();
    pen.SetKind(EasternBrush);
    const int params[] = {9, 2, 150, 50, 220, 40};
    for (int index = 0; index < kBrushParamCount; ++index) {
        pen.SetParam(index, params[index]);
    }
    pen.SetColor(MakeColor(255, 10, 200, 30));
    stroke.Press(PenSample{100, 5, 5});
    stroke.Sample(PenSample{700, 20, 9});
    stroke.Sample(PenSample{300, 40, 25});
    stroke.Flush();
    stroke.Release();

    const Surface& picture = *canvas.GetLayer(0)->GetPicture();
    int painted = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 48; ++x) {
            const Color want = picture.GetPixel(x, y);
            // MakeColor takes alpha first, while the image has it last, as channel 3.
            const Color got = MakeColor(images[0].At(x, y, 3), images[0].At(x, y, 0),
                                        images[0].At(x, y, 1), images[0].At(x, y, 2));
            ASSERT_EQ(got, want) << x << "," << y;
            painted += AlphaOf(want) > 0;
        }
    }
    // Two empty pictures would match as well, so the stroke must have left a fair number of
    // painted pixels.
    EXPECT_GT(painted, 50);
}

// Regression: a segment between the limits of int kept the tool busy for minutes. It finishes and
// paints the row across the page.
TEST_F(ReplayCommandTest, SegmentBetweenTheIntLimitsFinishesAndPaintsAcross) {
    // The second segment spans 4294967295 columns, more than an int can hold, and only 64 of them
    // are on the page.
    const std::string script = WriteScript(
        "page 64 48\nbrush 1 8 2 100 100 255 60\ndown 5 10 100\nmove -2147483648 10 100\n"
        "move 2147483647 10 100\nflush\nup\nsave-pam out.pam\n");
    ASSERT_EQ(Replay(script).exitCode, 0);
    std::vector<PamImage> images;
    ASSERT_TRUE(ReadPamImages(ReadText((directory / "out.pam").string()), &images));
    ASSERT_FALSE(images.empty());
    for (int x = 0; x < 64; ++x) {
        ASSERT_GT(images[0].At(x, 10, 3), 0) << x;
    }
    // Twenty rows below the line must stay empty, so flooding the page would not pass.
    EXPECT_EQ(images[0].At(30, 30, 3), 0);
}

TEST_F(ReplayCommandTest, BadLineStopsWithItsNumberAndWritesNothing) {
    const std::string script =
        WriteScript("page 10 10\nsave-pam early.pam\n# fine so far\nactive 3\n");
    const RunResult result = Replay(script);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.stderrText.find("line 4"), std::string::npos) << result.stderrText;
    EXPECT_FALSE(fs::exists(directory / "early.pam"));
}

TEST_F(ReplayCommandTest, PageFilesSavedBeforeABadLineAreNotWrittenEither) {
    const RunResult failed =
        Replay(WriteScript("page 8 8\nsave out.tif\nsave out.png\nactive 2\n"));
    EXPECT_EQ(failed.exitCode, 2);
    // Counts whatever is neither the script nor the captured errors, so a staged copy is found
    // under any name.
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(directory)) {
        entries +=
            entry.path().filename() != "script.tvs" && entry.path().filename() != "stderr.txt";
    }
    EXPECT_EQ(entries, 0u) << "neither the pages nor their staged copies may stay";

    // The same saves without the bad line do write, which ties the empty directory above to the
    // error.
    const RunResult saved = Replay(WriteScript("page 8 8\nsave out.tif\nsave out.png\n"));
    EXPECT_EQ(saved.exitCode, 0) << saved.stderrText;
    EXPECT_TRUE(fs::exists(directory / "out.tif"));
    EXPECT_TRUE(fs::exists(directory / "out.png"));
}

TEST_F(ReplayCommandTest, ALayerWindowRefusalEndsTheRunAtItsLine) {
    // A new page has a single layer, and the last one can't be deleted.
    const RunResult result = Replay(WriteScript("page 8 8\nsave-pam a.pam\ndelete-layer\n"));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.stderrText.find("line 3: Can't delete layer."), std::string::npos)
        << result.stderrText;
    EXPECT_FALSE(fs::exists(directory / "a.pam"));
}

TEST_F(ReplayCommandTest, MalformedLineIsRefusedBeforeAnythingRuns) {
    // The wrong count is found while parsing, so even the valid lines before it have no effect.
    const RunResult result = Replay(WriteScript("page 10 10\nsave-pam a.pam\ndown 1 2\n"));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.stderrText.find("line 3: down takes 3"), std::string::npos)
        << result.stderrText;
    EXPECT_FALSE(fs::exists(directory / "a.pam"));
}

TEST_F(ReplayCommandTest, PaintingWithoutAPageIsABadLine) {
    // flush is well formed on its own; the missing page shows only when it runs.
    const RunResult result = Replay(WriteScript("# no page\nflush\n"));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.stderrText.find("line 2"), std::string::npos) << result.stderrText;
}

TEST_F(ReplayCommandTest, PageThatCannotBeMadeFailsWithTheEnginesMessage) {
    // The parser accepts both numbers, but a page of about 10^12 pixels can't be made. The script
    // is not at fault, so the exit code is 1 and not 2.
    const RunResult result = Replay(WriteScript("page 999999 999999\nsave-pam big.pam\n"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.stderrText.find("Add layer failed."), std::string::npos) << result.stderrText;
    EXPECT_FALSE(fs::exists(directory / "big.pam"));
}

TEST_F(ReplayCommandTest, UnwritableOutputFailsAndLeavesNoTemporaryFile) {
    // The parent folders don't exist and the tool doesn't create them.
    const RunResult result = Replay(WriteScript("page 4 4\nsave-pam missing/dir/out.pam\n"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.stderrText.find("cannot write missing/dir/out.pam"), std::string::npos)
        << result.stderrText;
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(directory)) {
        entries +=
            entry.path().filename() != "script.tvs" && entry.path().filename() != "stderr.txt";
    }
    EXPECT_EQ(entries, 0u);
}

// The two ways the tool saves a page: a script's save, and convert.
struct SaveCommand {
    const char* name;
    bool convert;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SaveCommand. Without it a failure would show the struct's raw bytes.
void PrintTo(const SaveCommand& c, std::ostream* os) { *os << c.name; }

// The base fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ToolSaveTest : public ReplayCommandTest, public ::testing::WithParamInterface<SaveCommand> {
protected:
    // convert needs a page to read, so one is saved as in.tif first. If that fails, its result is
    // returned and the caller sees the real cause. The script line takes the output path unquoted,
    // while the shell command needs quotes.
    RunResult SavePageTo(const std::string& output) {
        if (!GetParam().convert) {
            return Replay(WriteScript("page 8 8\nsave " + output + "\n"));
        }
        const RunResult made = Replay(WriteScript("page 8 8\nsave in.tif\n"));
        return made.exitCode != 0 ? made : Tool("convert in.tif '" + output + "'");
    }
};

// Accepts only the little-endian header: two letters I, then 42 in the low byte of the next field.
bool IsTiff(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() > 4 && bytes[0] == 'I' && bytes[1] == 'I' && bytes[2] == 42;
}

// A script's save once renamed its page over the link, leaving the file it named as it was,
// while convert wrote through the link; both now write the file and keep the link.
TEST_P(ToolSaveTest, SaveThroughALinkWritesTheFileItNamesAndKeepsTheLink) {
    const std::string real = (directory / "real.tif").string();
    // These bytes are no TIFF header, so IsTiff passes only if the save reached this file.
    WriteBytes(real, {'o', 'l', 'd'});
    // A relative link target is resolved from the link's own folder, here the test directory.
    ASSERT_EQ(::symlink("real.tif", (directory / "link.tif").c_str()), 0);
    const RunResult result = SavePageTo("link.tif");
    ASSERT_EQ(result.exitCode, 0) << result.stderrText;
    EXPECT_TRUE(fs::is_symlink(directory / "link.tif"));
    EXPECT_TRUE(IsTiff(ReadBytes(real)));
}

// A read-only page file in a writable folder, or a named pipe, was replaced by a new regular file
// with success reported. Both are refused with the save's message and stay as they were.
TEST_P(ToolSaveTest, ATargetThatMayNotBeReplacedIsRefused) {
    const std::string readOnly = (directory / "read-only.tif").string();
    WriteBytes(readOnly, {'o', 'l', 'd'});
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    const std::string pipe = (directory / "pipe.tif").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    // Root may write to a file whatever its mode, so the read-only case means something only when
    // run as an ordinary user.
    OrdinaryUser::OpenDirectory(directory.string());
    for (const std::string& target : {readOnly, pipe}) {
        struct stat before {};
        ASSERT_EQ(::lstat(target.c_str(), &before), 0);
        // The outcome comes back as text, empty for success, because a fatal assertion can't be
        // used in a lambda that returns a value. All its returns have to be std::string for the
        // type to be deduced.
        const std::string failure = OrdinaryUser::Run([&] {
            const RunResult result = SavePageTo(target);
            if (result.exitCode != 1) {
                return "exit " + std::to_string(result.exitCode) + ": " + result.stderrText;
            }
            if (result.stderrText.find("Unable to save file.") == std::string::npos) {
                return "no save failure told: " + result.stderrText;
            }
            return std::string();
        });
        EXPECT_EQ(failure, "") << target;
        struct stat after {};
        ASSERT_EQ(::lstat(target.c_str(), &after), 0);
        // A new file renamed over the target would have another inode number, even with the same
        // name and mode.
        EXPECT_EQ(after.st_ino, before.st_ino) << target << " was replaced";
        // The mode holds the file type too, so a pipe turned into a regular file would show here.
        EXPECT_EQ(after.st_mode, before.st_mode) << target;
    }
    // Only the regular file is read back; opening the pipe for reading would wait for a writer.
    EXPECT_EQ(ReadBytes(readOnly), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

INSTANTIATE_TEST_SUITE_P(Commands, ToolSaveTest,
                         ::testing::Values(SaveCommand{"ScriptSave", false},
                                           SaveCommand{"Convert", true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tv
