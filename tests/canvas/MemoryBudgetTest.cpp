// The one budget for the large memory of a page: its arithmetic on fixed figures, its account of
// grants, and the refusals the engine tells when it runs out. No case reads the machine's own
// figures.

#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "canvas/Canvas.h"
#include "raster/MemoryBudget.h"
#include "raster/Surface.h"
#include "support/CaseName.h"
#include "support/FixedMemory.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

struct RoomCase {
    const char* name;
    MemoryFigures figures;
    std::uint64_t held;
    std::uint64_t expected;
};

class MemoryRoomTest : public ::testing::TestWithParam<RoomCase> {};

TEST_P(MemoryRoomTest, TakesTheTightestFigureLessWhatHeldMayStillBack) {
    const RoomCase& test = GetParam();
    EXPECT_EQ(MemoryBudget::Room(test.figures, test.held), test.expected);
}

// figures: available, group room, address room, resident.
const RoomCase kRoomCases[] = {
    {"nothing_stated_is_unlimited", {{}, {}, {}, 0}, 500, kUnlimited},
    {"held_and_resident_costs_nothing_more", {1000, {}, {}, 600}, 600, 1000},
    {"held_beyond_resident_comes_off_available", {1000, {}, {}, 100}, 600, 500},
    {"group_limit_tighter_than_the_machine", {5000, 800, {}, 100}, 600, 300},
    {"machine_tighter_than_the_group", {700, 5000, {}, 0}, 200, 500},
    {"address_space_counts_held_as_mapped", {10000, 10000, 300, 0}, 600, 300},
    {"untouched_beyond_available_leaves_none", {1000, {}, {}, 0}, 4000, 0},
};
INSTANTIATE_TEST_SUITE_P(Figures, MemoryRoomTest, ::testing::ValuesIn(kRoomCases), CaseName{});

class MemoryBudgetTest : public ::testing::Test {
protected:
    MemoryBudgetTest() : budget(source, kReserve) {
        // Room for three mebibytes beside the reserve.
        source.figures.available = kReserve + 3 * kMiB;
    }

    static constexpr std::uint64_t kReserve = 10 * kMiB;
    FixedMemorySource source;
    MemoryBudget budget;
};

TEST_F(MemoryBudgetTest, GrantsUntilTheRoomIsSpentAndTakesBackWhatIsGiven) {
    MemoryGrant first = budget.Take(kMiB);
    MemoryGrant second = budget.Take(kMiB);
    MemoryGrant third = budget.Take(kMiB);
    ASSERT_TRUE(first.IsGranted() && second.IsGranted() && third.IsGranted());
    EXPECT_EQ(budget.Held(), 3 * kMiB);
    EXPECT_FALSE(budget.CanTake(kMiB));
    EXPECT_FALSE(budget.Take(kMiB).IsGranted());
    EXPECT_EQ(budget.Held(), 3 * kMiB) << "a refusal holds nothing";

    second.Release();
    EXPECT_EQ(budget.Held(), 2 * kMiB);
    EXPECT_TRUE(budget.Take(kMiB).IsGranted());
    EXPECT_EQ(budget.Held(), 2 * kMiB) << "the grant above ended with its statement";
}

TEST_F(MemoryBudgetTest, OneRequestBeyondTheRoomIsRefusedWhole) {
    EXPECT_FALSE(budget.Take(3 * kMiB + 1).IsGranted());
    EXPECT_TRUE(budget.Take(3 * kMiB).IsGranted());
    EXPECT_FALSE(budget.Take(kUnlimited).IsGranted());
}

TEST_F(MemoryBudgetTest, SmallRequestsAreCountedWithoutReadingTheMachine) {
    MemoryGrant small = budget.Take(MemoryBudget::kCheckedBytes - 1);
    EXPECT_TRUE(small.IsGranted());
    EXPECT_EQ(source.reads, 0);
    // What the small grant holds is part of what a large request must fit beside.
    EXPECT_FALSE(budget.Take(3 * kMiB).IsGranted());
    EXPECT_EQ(source.reads, 1);
}

TEST_F(MemoryBudgetTest, AMovedGrantGivesItsBytesBackOnce) {
    MemoryGrant moved;
    {
        MemoryGrant grant = budget.Take(2 * kMiB);
        moved = std::move(grant);
    }
    EXPECT_EQ(budget.Held(), 2 * kMiB);
    moved = MemoryGrant{};
    EXPECT_EQ(budget.Held(), 0u);
}

// A page of 1024 x 1024 pictures (4 MiB each): the process's budget, given room for two and a
// half pictures, grants two layers; the third is told as the failed add.
class PageBudgetTest : public ::testing::Test {
protected:
    PageBudgetTest() : canvas(prompter) { canvas.Init(kSide, kSide, 8, 4); }

    static constexpr int kSide = 1024;
    static constexpr std::uint64_t kPicture = std::uint64_t{kSide} * kSide * 4;
    static constexpr std::uint64_t kLabel =
        std::uint64_t{Layer::kLabelWidth} * Layer::kLabelHeight * 4;
    ScriptedPrompter prompter;
    Canvas canvas;
};

TEST_F(PageBudgetTest, AddLayerIsRefusedWithItsMessageOnceTheBudgetIsSpent) {
    const FixedMemory memory(2 * (kPicture + kLabel) + kPicture / 2);
    ASSERT_TRUE(canvas.AddLayer());
    ASSERT_TRUE(canvas.AddLayer());
    EXPECT_FALSE(canvas.AddLayer());
    EXPECT_EQ(canvas.GetLayerCount(), 2u);
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Add layer failed."});

    // A deleted layer gives its pictures back.
    ASSERT_TRUE(canvas.DeleteLayer(1));
    EXPECT_TRUE(canvas.AddLayer());
    EXPECT_EQ(canvas.GetLayerCount(), 2u);
}

TEST_F(PageBudgetTest, EverySurfaceOfThePageHoldsItsBytesUntilItIsDeleted) {
    const std::uint64_t before = MemoryBudget::Process().Held();
    ASSERT_TRUE(canvas.AddLayer());
    EXPECT_EQ(MemoryBudget::Process().Held() - before, kPicture + kLabel);
    auto clone =
        canvas.GetLayer(0)->GetPicture()->CloneRegion(Rect{0, 0, 512, 256}, PixelFormat::Argb);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(MemoryBudget::Process().Held() - before, kPicture + kLabel + 512 * 256 * 4);
    clone.reset();
    canvas.Reset();
    EXPECT_EQ(MemoryBudget::Process().Held(), before);
}

TEST_F(PageBudgetTest, PicturesTheBudgetRefusesAreNotMade) {
    const FixedMemory memory(kPicture - 1);
    EXPECT_FALSE(Surface::IsSizePossible(kSide, kSide));
    EXPECT_EQ(Surface::Create(kSide, kSide, PixelFormat::Argb), nullptr);
    EXPECT_TRUE(Surface::IsSizePossible(kSide, kSide / 2));
    EXPECT_NE(Surface::Create(kSide, kSide / 2, PixelFormat::Argb), nullptr);
}

}  // namespace
}  // namespace tv
