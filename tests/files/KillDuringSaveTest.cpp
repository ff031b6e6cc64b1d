// The headless tool killed at moments spread over a save of a page of a few megabytes: the file
// under the name is always the whole old one or the whole new one, and nothing else is left in
// the folder. Kills once left hidden temporary files beside the target.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "canvas/Canvas.h"
#include "pagefile/AtomicFile.h"
#include "raster/Surface.h"
#include "support/FileBytes.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr int kMostKillPoints = 200;
// The kills together may take about this long; a slow build (the sanitizers) or a busy machine
// gets fewer points, visited in an order that spreads them over the whole run.
constexpr double kBudgetSeconds = 40;
constexpr int kFewestKillPoints = 40;
// A prime above the most points, so that stepping by it visits every point once.
constexpr int kVisitStride = 7919;
constexpr int kTimedRuns = 3;

void SavePage(const std::string& path, std::uint32_t seed) {
    ScriptedPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(1024, 768, 4, 5);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(canvas.AddLayer());
        FillPremultiplied(*canvas.GetLayer(i)->GetPicture(), seed + static_cast<std::uint32_t>(i));
    }
    ASSERT_TRUE(canvas.SavePage(path, SaveFormat::Layered));
}

// Spawned rather than forked, so that starting it costs little even from a large test process.
pid_t StartConvert(const std::string& input, const std::string& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string tool = TV_BATCH_TOOL;
    std::string command = "convert";
    std::string in = input;
    std::string out = output;
    char* arguments[] = {tool.data(), command.data(), in.data(), out.data(), nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, tool.c_str(), &actions, nullptr, arguments, environ) != 0) {
        child = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

int Wait(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

class KillDuringSave : public ::testing::Test {
protected:
    void SetUp() override {
        SavePage(input, 11);
        SavePage(target, 23);
        oldBytes = ReadBytes(target);
        const std::string fresh = dir.File("fresh.tif");
        // The slowest of a few whole runs, as other work on the machine slows some of them.
        for (int run = 0; run < kTimedRuns; ++run) {
            const Clock::time_point start = Clock::now();
            const int status = Wait(StartConvert(input, fresh));
            runSeconds =
                std::max(runSeconds, std::chrono::duration<double>(Clock::now() - start).count());
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        newBytes = ReadBytes(fresh);
        ASSERT_EQ(std::remove(fresh.c_str()), 0);
        ASSERT_GT(newBytes.size(), std::size_t{4} << 20) << "the page should take a few MB";
        ASSERT_NE(newBytes, oldBytes);
    }

    // The names in the folder besides the input and the target.
    std::vector<std::string> Others() const {
        std::vector<std::string> others;
        for (const std::string& name : dir.Entries()) {
            if (name != "input.tif" && name != "page.tif") {
                others.push_back(name);
            }
        }
        return others;
    }

    TempDir dir;
    std::string input = dir.File("input.tif");
    std::string target = dir.File("page.tif");
    Bytes oldBytes;
    Bytes newBytes;
    double runSeconds = 0;
};

TEST_F(KillDuringSave, LeavesTheOldOrTheNewFileWholeAndNoTemporaryFile) {
    // Each kill waits on average a little over half a run, and the points reach past its end.
    const double span = runSeconds * 1.3;
    const int points = std::clamp(static_cast<int>(kBudgetSeconds / (runSeconds * 0.7)),
                                  kFewestKillPoints, kMostKillPoints);
    int keptOld = 0;
    int tookNew = 0;
    int namedLeftovers = 0;
    int done = 0;
    const Clock::time_point start = Clock::now();
    for (; done < points; ++done) {
        if (done >= kFewestKillPoints &&
            std::chrono::duration<double>(Clock::now() - start).count() > kBudgetSeconds) {
            break;
        }
        const int i = static_cast<int>((std::int64_t{done} * kVisitStride) % points);
        WriteBytes(target, oldBytes);
        const auto delay = std::chrono::duration<double>(span * i / points);
        const pid_t child = StartConvert(input, target);
        ASSERT_GT(child, 0);
        ::usleep(static_cast<useconds_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(delay).count()));
        ::kill(child, SIGKILL);
        Wait(child);

        const Bytes now = ReadBytes(target);
        ASSERT_TRUE(now == oldBytes || now == newBytes)
            << "kill " << i << " after " << delay.count() << " s left " << now.size() << " bytes";
        (now == oldBytes ? keptOld : tookNew) += 1;
        std::vector<std::string> others = Others();
        // The file gets its hidden name only the moment before the rename; a kill between the two
        // leaves it whole, and the next save in the folder takes it away.
        if (others.size() == 1 && ReadBytes(dir.File(others[0])) == newBytes) {
            ++namedLeftovers;
            std::string reason;
            ASSERT_TRUE(AtomicFile::WriteWhole(dir.File("probe"), "p", 1, reason)) << reason;
            ASSERT_EQ(std::remove(dir.File("probe").c_str()), 0);
            others = Others();
        }
        ASSERT_TRUE(others.empty())
            << "kill " << i << " after " << delay.count() << " s left " << others.front();
    }
    std::cout << done << " kills over " << span << " s: " << keptOld << " kept the old file, "
              << tookNew << " had the new one, " << namedLeftovers
              << " left a whole named file that the next save removed\n";
    EXPECT_GT(keptOld, 0);
    EXPECT_GT(tookNew, 0) << "no kill came after the save";
}

}  // namespace
}  // namespace tv
