// The largest page that fits when the wanted one does not, against a memory budget of the test's
// own, and the check against the process's budget.

#include <gtest/gtest.h>

#include <cstdint>

#include "support/CaseName.h"
#include "support/FixedMemory.h"
#include "view/PageMemory.h"

namespace tv {
namespace {

struct BudgetCase {
    const char* name;
    PageSize wanted;
    std::int64_t budgetPixels;
    PageSize expected;
};

class PageMemoryBudgetTest : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(PageMemoryBudgetTest, FindsTheLargestPageOfTheWantedProportions) {
    const BudgetCase& test = GetParam();
    const auto fits = [&test](PageSize size) {
        return static_cast<std::int64_t>(size.width) * size.height <= test.budgetPixels;
    };
    EXPECT_EQ(PageMemory::LargestHeld(test.wanted, fits), test.expected);
}

// The expected sides are the wanted ones times the square root of budget / wanted area, cut to
// whole pixels (or the least side of 10).
const BudgetCase kBudgetCases[] = {
    {"fitting_page_is_kept", {640, 480}, 640 * 480, {640, 480}},
    {"square_page_shrinks_to_the_budget", {999999, 999999}, 1000000, {1000, 1000}},
    {"proportions_are_kept", {200000, 100000}, 2000000, {2000, 1000}},
    {"short_side_stops_at_the_least", {100000, 20}, 100000, {10000, 10}},
    {"no_budget_gives_the_least_page", {5000, 5000}, 0, {10, 10}},
};
INSTANTIATE_TEST_SUITE_P(Budgets, PageMemoryBudgetTest, ::testing::ValuesIn(kBudgetCases),
                         CaseName{});

// The check asks the process's memory budget for the page's five pictures at once, with room
// for the rest of the program.
TEST(PageMemoryTest, HoldsAPageOnlyWhenTheBudgetGrantsAllItsPictures) {
    constexpr std::uint64_t kPicture = std::uint64_t{1024} * 1024 * 4;
    {
        const FixedMemory memory(PageMemory::kPagePictures * kPicture + PageMemory::kHeadroomBytes);
        EXPECT_TRUE(PageMemory::CanHold(PageSize{1024, 1024}));
        EXPECT_FALSE(PageMemory::CanHold(PageSize{1024, 1025}));
    }
    EXPECT_FALSE(PageMemory::CanHold(PageSize{999999, 999999})) << "no machine holds this";
}

}  // namespace
}  // namespace tv
