#include "view/core/BuiltArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace tv {
namespace {

constexpr int kGrid = 48;

// How many times each cell of a small page is covered by the rectangles.
std::vector<int> Coverage(std::initializer_list<const Rect*> rects,
                          const BuiltArea::Pieces* pieces = nullptr) {
    std::vector<int> cells(kGrid * kGrid, 0);
    const auto add = [&cells](const Rect& r) {
        for (int y = std::max(r.y, 0); y < std::min(r.Bottom(), kGrid) && !r.IsEmpty(); ++y) {
            for (int x = std::max(r.x, 0); x < std::min(r.Right(), kGrid); ++x) {
                ++cells[static_cast<std::size_t>(y * kGrid + x)];
            }
        }
    };
    for (const Rect* rect : rects) {
        add(*rect);
    }
    if (pieces != nullptr) {
        for (const Rect& piece : *pieces) {
            add(piece);
        }
    }
    return cells;
}

int PieceCount(const BuiltArea::Pieces& pieces) {
    int count = 0;
    for (const Rect& piece : pieces) {
        count += piece.IsEmpty() ? 0 : 1;
    }
    return count;
}

TEST(BuiltAreaTest, FirstAreaIsBuiltWholeAndAnAreaInsideNeedsNothing) {
    BuiltArea area;
    const Rect visible{4, 6, 20, 10};
    const BuiltArea::Pieces first = area.Extend(visible);
    EXPECT_EQ(first[0], visible);
    EXPECT_EQ(PieceCount(first), 1);
    EXPECT_EQ(area.Held(), visible);
    EXPECT_EQ(PieceCount(area.Extend(Rect{5, 7, 10, 5})), 0);
    EXPECT_EQ(PieceCount(area.Extend(Rect{})), 0);
    area.Forget();
    EXPECT_FALSE(area.Contains(Rect{5, 7, 1, 1}));
    EXPECT_EQ(area.Extend(visible)[0], visible) << "after Forget the area is built again";
}

TEST(BuiltAreaTest, AMoveBuildsOnlyTheUncoveredStrips) {
    BuiltArea area;
    area.Extend(Rect{10, 10, 20, 10});
    const BuiltArea::Pieces pieces = area.Extend(Rect{13, 8, 20, 10});
    // Two rows above and three columns to the right, nothing held built again.
    int cells = 0;
    for (const Rect& piece : pieces) {
        cells += piece.IsEmpty() ? 0 : piece.width * piece.height;
    }
    EXPECT_EQ(cells, 23 * 12 - 20 * 10);
    EXPECT_EQ(area.Held(), (Rect{10, 8, 23, 12}));
}

TEST(BuiltAreaTest, AFarJumpBuildsTheWantedAreaAlone) {
    BuiltArea area;
    area.Extend(Rect{0, 0, 5, 5});
    const Rect far{40, 40, 5, 5};
    const BuiltArea::Pieces pieces = area.Extend(far);
    EXPECT_EQ(pieces[0], far);
    EXPECT_EQ(PieceCount(pieces), 1);
    EXPECT_EQ(area.Held(), far);
}

// Whatever the two areas: afterwards the wanted area is held, and what is held is exactly what
// was held before and the pieces, each cell once, or, after a jump, exactly the wanted area.
TEST(BuiltAreaTest, PiecesFillTheHeldAreaOnceOnSeededAreas) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> corner(-4, kGrid - 4);
    std::uniform_int_distribution<int> side(1, 30);
    for (int round = 0; round < 2000; ++round) {
        BuiltArea area;
        const Rect held{corner(random), corner(random), side(random), side(random)};
        const Rect wanted{corner(random), corner(random), side(random), side(random)};
        area.Extend(held);
        const BuiltArea::Pieces pieces = area.Extend(wanted);
        const Rect now = area.Held();
        ASSERT_TRUE(area.Contains(wanted)) << "round " << round;
        const bool jumped = now == wanted && !area.Contains(held);
        const std::vector<int> built = jumped ? Coverage({}, &pieces) : Coverage({&held}, &pieces);
        ASSERT_EQ(built, Coverage({&now})) << "round " << round;
    }
}

}  // namespace
}  // namespace tv
