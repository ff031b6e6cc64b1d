// Pages larger than the memory the process may have: a small file that decodes to gigabytes, a
// huge script page, a page of many layers. Each ends with the program's own message once the
// memory budget is spent, never with a crash or the system's killer. The headless tool runs
// under a lowered address-space limit set in its own process; the loads in this process use a
// budget of the test's own figures.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "LayerBomb.h"
#include "canvas/Canvas.h"
#include "raster/MemoryBudget.h"
#include "support/CaseName.h"
#include "support/FileBytes.h"
#include "support/FixedMemory.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
constexpr const char* kAddLayerFailed = "Add layer failed.";
constexpr const char* kNoLayerCount = "Loading images without number of layer attribute.";

struct LimitedRun {
    bool exited = false;
    int exitCode = -1;
    int signal = 0;
    std::string errors;
};

// The tool with its address space limited in the child before it starts, so that the limit is
// the tool's alone.
LimitedRun RunLimited(const std::vector<std::string>& arguments, std::uint64_t limit,
                      const std::string& errorsPath) {
    std::vector<char*> argv;
    std::string tool = TV_BATCH_TOOL;
    argv.push_back(tool.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int nothing = open("/dev/null", O_WRONLY);
        const rlimit cap{limit, limit};
        if (errors < 0 || nothing < 0 || dup2(errors, 2) < 0 || dup2(nothing, 1) < 0 ||
            setrlimit(RLIMIT_AS, &cap) != 0) {
            _exit(127);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    LimitedRun run;
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return run;
    }
    run.exited = WIFEXITED(status);
    run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    const auto bytes = ReadBytes(errorsPath);
    run.errors.assign(bytes.begin(), bytes.end());
    return run;
}

std::string LayerScript(int side, int layers) {
    std::string script = "page " + std::to_string(side) + " " + std::to_string(side) + "\n";
    script += "brush 1 40 10 50 50 0 0\ndown 100 100 1024\nmove 400 300 1024\nflush\nup\n";
    for (int i = 1; i < layers; ++i) {
        script += "layer\n";
    }
    return script;
}

struct LimitCase {
    const char* name;
    // The file the tool reads, made by the test, and its name in the folder.
    std::string (*make)(const TempDir& dir);
    const char* command;
    std::uint64_t limit;
    const char* message;
};

std::string MakeBomb(const TempDir& dir) {
    const std::string path = dir.File("bomb.tif");
    WriteBytes(path, LayerBomb::Make(40, 16384, 16, 0));
    return path;
}

std::string WriteScript(const TempDir& dir, const std::string& text) {
    const std::string path = dir.File("page.tvs");
    WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    return path;
}

std::string MakeHugePageScript(const TempDir& dir) {
    return WriteScript(dir, LayerScript(20000, 50));
}

std::string MakeManyLayerScript(const TempDir& dir) {
    return WriteScript(dir, LayerScript(4096, 100));
}

class MemoryLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(MemoryLimitTest, TheToolEndsWithTheProgramsMessage) {
#ifdef TV_SANITIZED_TOOL
    GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than any limit";
#endif
    const LimitCase& test = GetParam();
    TempDir dir;
    const std::string input = test.make(dir);
    const std::vector<std::string> arguments =
        test.command == std::string("convert")
            ? std::vector<std::string>{"convert", input, dir.File("out.tif")}
            : std::vector<std::string>{"replay", input};
    const LimitedRun run = RunLimited(arguments, test.limit, dir.File("stderr.txt"));
    ASSERT_TRUE(run.exited) << "ended by signal " << run.signal << ": " << run.errors;
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(run.errors.find(test.message), std::string::npos) << run.errors;
}

const LimitCase kLimitCases[] = {
    {"layer_bomb_of_40_pages_of_16384", MakeBomb, "convert", 2 * kGiB, kAddLayerFailed},
    {"script_page_of_20000_with_50_layers", MakeHugePageScript, "replay", 4 * kGiB,
     kAddLayerFailed},
    {"script_page_of_4096_with_100_layers", MakeManyLayerScript, "replay", 2 * kGiB,
     kAddLayerFailed},
};
INSTANTIATE_TEST_SUITE_P(Pages, MemoryLimitTest, ::testing::ValuesIn(kLimitCases), CaseName{});

// The same kind of file with pages small enough to load here: with room for three pages the
// fourth is refused, the three stay, and they give their memory back with the page.
TEST(MemoryBudgetLoadTest, ALayerBombStopsAtTheLayerTheBudgetRefuses) {
    TempDir dir;
    const std::string path = dir.File("bomb.tif");
    WriteBytes(path, LayerBomb::Make(40, 2048, 16, 0));
    constexpr std::uint64_t kPicture = std::uint64_t{2048} * 2048 * 4;
    constexpr std::uint64_t kLabel = 180 * 60 * 4;
    ScriptedPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(1024, 1024, 100, 4);
    const std::uint64_t before = MemoryBudget::Process().Held();
    {
        const FixedMemory memory(3 * (kPicture + kLabel) + kPicture / 2);
        EXPECT_FALSE(canvas.LoadPage(path));
        EXPECT_EQ(canvas.GetLayerCount(), 3u);
        EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{kNoLayerCount, kAddLayerFailed}));
    }
    canvas.Reset();
    EXPECT_EQ(MemoryBudget::Process().Held(), before);
}

}  // namespace
}  // namespace tv
