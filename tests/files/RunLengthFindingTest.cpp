// Run-length bitmaps of one to three kilobytes that declare pages of 7 x 16 to 134 million
// pixels, or 33 million x 5, and end their data after a few rows, which leaves the rest of the
// page transparent. The fuzzer found them when opening one took seconds and gigabytes: the
// drawing context of the new layer reserved working memory for every row of it, and the whole
// decoded picture, almost all zero, was composited onto the layer row by row. Each now opens as
// a page of its size that costs what it holds: the load, run again in a child process, grows its
// resident memory by a few megabytes at most, the layer is backed only under the decoded rows
// (so everything else is still transparent), and those rows hold what a short page of the same
// data holds. When the memory budget cannot grant the page, it is refused with the program's
// message.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "canvas/Canvas.h"
#include "canvas/Layer.h"
#include "raster/Surface.h"
#include "support/CaseName.h"
#include "support/FileBytes.h"
#include "support/FixedMemory.h"
#include "support/ResidentPages.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

namespace tv {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
// What a load may add to the process's resident memory: the file's bytes, the label and the few
// pages under the decoded rows need far less. Before the mend the smallest of these files took
// more than a gigabyte.
constexpr std::uint64_t kMostGrowth = 64 * kMiB;
constexpr unsigned kStartSide = 64;
constexpr unsigned kCapacity = 8;
constexpr unsigned kUndoDepth = 4;
// Where a bitmap's info header keeps the width and the height.
constexpr std::size_t kWidthOffset = 18;
constexpr std::size_t kHeightOffset = 22;

std::string FindingPath(const char* file) { return std::string(TV_FUZZ_FINDINGS_DIR) + "/" + file; }

std::uint64_t PageBytes(std::int64_t width, std::int64_t height) {
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
}

// Room in the budget for the decoded picture and the layer's picture beside it, whatever the
// machine has: the pages stay unbacked, so they cost address space only.
std::uint64_t RoomForLoad(std::int64_t width, std::int64_t height) {
    return 2 * PageBytes(width, height) + 16 * kMiB;
}

// A page as the program opens a file: reset, then loaded.
struct OpenedPage {
    ScriptedPrompter prompter;
    Canvas canvas{prompter};
    bool loaded = false;

    explicit OpenedPage(const std::string& path) {
        canvas.Init(kStartSide, kStartSide, kCapacity, kUndoDepth);
        canvas.Reset();
        loaded = canvas.LoadPage(path);
    }
};

std::uint64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

struct ChildLoad {
    bool loaded = false;
    // How far the child's peak resident memory rose above this process's resident memory.
    std::int64_t growth = 0;
};

// The load in a child process, whose peak resident memory is its own.
ChildLoad LoadInChild(const std::string& path, std::uint64_t room) {
    const std::uint64_t before = ResidentBytes();
    const pid_t child = fork();
    if (child == 0) {
        const FixedMemory memory(room);
        const OpenedPage page(path);
        _exit(page.loaded && page.canvas.GetLayerCount() == 1 ? 0 : 1);
    }
    ChildLoad result;
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        return result;
    }
    result.loaded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.growth =
        static_cast<std::int64_t>(usage.ru_maxrss) * 1024 - static_cast<std::int64_t>(before);
    return result;
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// The same file declaring a smaller page: its data, which starts at the bottom row, paints the
// same pixels into the bottom rows.
std::string WriteShortCopy(const TempDir& dir, const char* file, int width, int height) {
    std::vector<std::uint8_t> bytes = ReadBytes(FindingPath(file));
    Put32(bytes, kWidthOffset, static_cast<std::uint32_t>(width));
    Put32(bytes, kHeightOffset, static_cast<std::uint32_t>(height));
    const std::string path = dir.File("short.bmp");
    WriteBytes(path, bytes);
    return path;
}

// Empty when the bottom rows of the tall picture equal the short picture's, over its width.
std::string CompareBottom(const Surface& tall, const Surface& small) {
    for (int y = 0; y < small.Height(); ++y) {
        const std::uint32_t* got = tall.ScanLine(tall.Height() - small.Height() + y);
        const std::uint32_t* want = small.ScanLine(y);
        for (int x = 0; x < small.Width(); ++x) {
            if (got[x] != want[x]) {
                return "at (" + std::to_string(x) + ", " + std::to_string(y) + " from the bottom" +
                       ") got " + std::to_string(got[x]) + ", want " + std::to_string(want[x]);
            }
        }
    }
    return "";
}

int OpaquePixels(const Surface& picture) {
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            count += AlphaOf(picture.ScanLine(y)[x]) == 255 ? 1 : 0;
        }
    }
    return count;
}

struct FindingCase {
    const char* name;
    const char* file;
    int width;
    int height;
    // A page that holds every decoded pixel, compared with the bottom of the tall one.
    int shortWidth;
    int shortHeight;
};

class RunLengthFindingTest : public ::testing::TestWithParam<FindingCase> {};

TEST_P(RunLengthFindingTest, OpensAsAPageThatCostsWhatItHolds) {
    const FindingCase& test = GetParam();
    const std::string path = FindingPath(test.file);
    const std::uint64_t room = RoomForLoad(test.width, test.height);

    const ChildLoad child = LoadInChild(path, room);
    EXPECT_TRUE(child.loaded);
    EXPECT_LE(child.growth, static_cast<std::int64_t>(kMostGrowth))
        << "the load's resident memory grew by " << child.growth / kMiB << " MiB";

    TempDir dir;
    const FixedMemory memory(room + RoomForLoad(test.shortWidth, test.shortHeight));
    const OpenedPage tall(path);
    const OpenedPage small(WriteShortCopy(dir, test.file, test.shortWidth, test.shortHeight));
    ASSERT_TRUE(tall.loaded) << ::testing::PrintToString(tall.prompter.Texts());
    ASSERT_TRUE(small.loaded) << ::testing::PrintToString(small.prompter.Texts());
    EXPECT_TRUE(tall.prompter.Texts().empty());
    ASSERT_EQ(tall.canvas.GetLayerCount(), 1u);
    EXPECT_EQ(tall.canvas.GetPageWidth(), static_cast<unsigned>(test.width));
    EXPECT_EQ(tall.canvas.GetPageHeight(), static_cast<unsigned>(test.height));

    const Surface& picture = *tall.canvas.GetLayer(0)->GetPicture();
    const Surface& shortPicture = *small.canvas.GetLayer(0)->GetPicture();
    EXPECT_GT(OpaquePixels(shortPicture), 0) << "the data decodes to nothing to compare";
    EXPECT_EQ(CompareBottom(picture, shortPicture), "");
    const Rect bottom{0, test.height - test.shortHeight, test.shortWidth, test.shortHeight};
    EXPECT_EQ(ResidentPagesOutside(picture, bottom), 0)
        << "the layer is written outside the decoded rows";
}

const FindingCase kFindings[] = {
    {"tall_7x16777221", "rle8-tall-7x16777221.bmp", 7, 16777221, 7, 64},
    {"tall_7x67108869", "rle8-tall-7x67108869.bmp", 7, 67108869, 7, 64},
    {"tall_7x71041029", "rle8-tall-7x71041029.bmp", 7, 71041029, 7, 64},
    {"tall_7x134217733", "rle8-tall-7x134217733.bmp", 7, 134217733, 7, 64},
    {"wide_33554439x5", "rle8-wide-33554439x5.bmp", 33554439, 5, 9000, 5},
};
INSTANTIATE_TEST_SUITE_P(Findings, RunLengthFindingTest, ::testing::ValuesIn(kFindings),
                         CaseName{});

// Without room for the page the file is refused; without room for the layer beside the decoded
// picture the layer is. Either way the page keeps its old size with one empty layer.
struct RefusalCase {
    const char* name;
    std::uint64_t room;
    const char* message;
};

class RunLengthRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

constexpr int kTallWidth = 7;
constexpr int kTallHeight = 134217733;

TEST_P(RunLengthRefusalTest, TheTallestPageEndsWithTheMessage) {
    const FixedMemory memory(GetParam().room);
    const OpenedPage page(FindingPath("rle8-tall-7x134217733.bmp"));
    EXPECT_FALSE(page.loaded);
    EXPECT_EQ(page.prompter.Texts(), std::vector<std::string>{GetParam().message});
    EXPECT_EQ(page.canvas.GetLayerCount(), 1u);
    EXPECT_EQ(page.canvas.GetPageWidth(), kStartSide);
    EXPECT_EQ(page.canvas.GetPageHeight(), kStartSide);
}

const RefusalCase kRefusals[] = {
    {"no_room_for_the_page", PageBytes(kTallWidth, kTallHeight) / 2, "Unable to open file"},
    {"no_room_for_the_layer", PageBytes(kTallWidth, kTallHeight) * 3 / 2, "Add layer failed."},
};
INSTANTIATE_TEST_SUITE_P(Budget, RunLengthRefusalTest, ::testing::ValuesIn(kRefusals), CaseName{});

}  // namespace
}  // namespace tv
