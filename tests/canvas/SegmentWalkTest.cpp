/*
 * Checks where SegmentWalk places its dabs along a segment and how wide they are. Short segments
 * are compared with positions worked out by hand, random ones with EveryStepWalk, and segments
 * reaching the limits of int with the exact line, since walking them whole would take too long.
 * Most tests collect the dabs through Walk, whose window drops dabs by their centre. The tests
 * share the rules that the start of the walk gets no dab and that a walk goes upwards along its
 * longer axis, whichever way the stroke ran.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "EveryStepWalk.h"
#include "canvas/PenState.h"
#include "canvas/SegmentWalk.h"
#include "support/CaseName.h"

namespace tv {
namespace {

// Width and height are kept equal; the smaller size holds at 0 percent and the larger at 100.
TipState RoundTip(unsigned maxTip, unsigned minTip) {
    TipState tip;
    tip.tipMaxWidth = tip.tipMaxHeight = maxTip;
    tip.tipMinWidth = tip.tipMinHeight = minTip;
    return tip;
}

// Without a window argument the default one is used, which the tests take to hold the whole
// segment.
std::vector<Dab> Walk(const TipState& tip, WalkEnd from, WalkEnd to,
                      const WalkWindow& window = WalkWindow{}) {
    std::vector<Dab> dabs;
    SegmentWalk(from, to).ForEachDab(
        tip, [&](const Dab& dab) { dabs.push_back(dab); }, window);
    return dabs;
}

// All four edges belong to the window, so a dab centred exactly on the right or bottom edge counts
// as inside.
bool Inside(const Dab& dab, const WalkWindow& window) {
    return dab.x >= static_cast<float>(window.left) && dab.x <= static_cast<float>(window.right) &&
           dab.y >= static_cast<float>(window.top) && dab.y <= static_cast<float>(window.bottom);
}

// Compares floats exactly on purpose: the windowed walk must give the same bits as the reference,
// not merely close values.
bool SameDab(const Dab& a, const Dab& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

struct WalkCase {
    const char* name;
    unsigned maxTip;
    // Expected centres, worked out by hand from the Bresenham walk with dx 10 and dy 3.
    std::vector<float> xs;
    // Must be as long as xs, because the test checks the dab count against xs and then uses the
    // same index here.
    std::vector<float> ys;
};

class SegmentWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(SegmentWalkTest, ShallowSegmentStampsEveryStepAfterTheStart) {
    const WalkCase& c = GetParam();
    const TipState tip = RoundTip(c.maxTip, 2);
    const std::vector<Dab> dabs = Walk(tip, WalkEnd{0, 0, 0}, WalkEnd{10, 3, 100});
    // Stops the test on a wrong count, since the loop would otherwise read past the expected
    // lists.
    ASSERT_EQ(dabs.size(), c.xs.size());
    for (std::size_t k = 0; k < dabs.size(); ++k) {
        EXPECT_FLOAT_EQ(dabs[k].x, c.xs[k]) << "dab " << k;
        EXPECT_FLOAT_EQ(dabs[k].y, c.ys[k]) << "dab " << k;
    }
    EXPECT_FLOAT_EQ(dabs.back().width, static_cast<float>(c.maxTip)) << "end pressure";
    EXPECT_FLOAT_EQ(dabs.back().height, static_cast<float>(c.maxTip));
}

// Tip 12 moves one pixel per step and gives 10 dabs; tip 8 moves half a pixel and gives 20. In
// units of its step the smaller tip climbs 6 in 20, so its minor positions are the pattern of the
// first case run twice and halved. Both end on (10, 3).
INSTANTIATE_TEST_SUITE_P(Tips, SegmentWalkTest,
                         ::testing::Values(WalkCase{"Tip12OnePixelApart",
                                                    12,
                                                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                                    {0, 0, 1, 1, 1, 2, 2, 2, 2, 3}},
                                           WalkCase{
                                               "Tip8HalfAPixelApart",
                                               8,
                                               {0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5,
                                                5.5, 6, 6.5, 7, 7.5, 8, 8.5, 9, 9.5, 10},
                                               {0,   0,   0.5, 0.5, 0.5, 1,   1,   1,   1,   1.5,
                                                1.5, 1.5, 2,   2,   2,   2.5, 2.5, 2.5, 2.5, 3}}),
                         CaseName());

TEST(SegmentWalk, PressureRisesLinearlyAlongTheWalk) {
    // Tip 2 at 0 %, 12 at 100 %, dp = 1000 per pixel: dab k has 10 k percent, so width 2 + k.
    const std::vector<Dab> dabs = Walk(RoundTip(12, 2), WalkEnd{0, 0, 0}, WalkEnd{10, 3, 100});
    // The index starts at 0 while the first dab is already one step along: dab 0 has 10 percent,
    // and 2 + 10 * 10 / 100 = 3.
    for (std::size_t k = 0; k < dabs.size(); ++k) {
        EXPECT_FLOAT_EQ(dabs[k].width, 3.0f + static_cast<float>(k)) << "dab " << k;
    }
}

TEST(SegmentWalk, PressureStepsAreTruncated) {
    // dp = (0 - 100) * 100 / 3 = -3333: dab percents 66.67, 33.34, 0.01 truncate to 66, 33, 0.
    const std::vector<Dab> dabs = Walk(RoundTip(102, 2), WalkEnd{0, 0, 100}, WalkEnd{3, 0, 0});
    ASSERT_EQ(dabs.size(), 3u);
    // The tip grows by 100 pixels over 100 percent, so the width is 2 plus the truncated percent:
    // 66 gives 68. Rounding 66.67 would give 69.
    EXPECT_FLOAT_EQ(dabs[0].width, 68.0f);
    EXPECT_FLOAT_EQ(dabs[1].width, 35.0f);
    EXPECT_FLOAT_EQ(dabs[2].width, 2.0f);
}

// The pressure differs between the ends, but without a step along either axis there is no place
// for a dab.
TEST(SegmentWalk, EqualEndPointsStampNothing) {
    EXPECT_TRUE(Walk(RoundTip(12, 2), WalkEnd{5, 5, 0}, WalkEnd{5, 5, 100}).empty());
}

TEST(SegmentWalk, SteepSegmentsWalkAlongY) {
    const std::vector<Dab> dabs = Walk(RoundTip(12, 2), WalkEnd{3, 10, 50}, WalkEnd{4, 14, 50});
    ASSERT_EQ(dabs.size(), 4u);
    // The exact line passes x = 3.25, 3.5, 3.75 and 4; the tie at 3.5 stays on the lower side.
    const float xs[] = {3, 3, 4, 4};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(dabs[k].y, 11.0f + static_cast<float>(k));
        EXPECT_FLOAT_EQ(dabs[k].x, xs[k]);
    }
}

TEST(SegmentWalk, BackwardSegmentsAreWalkedFromTheLowerEnd) {
    // Walked from (0, 4) to (10, 0); the end at x = 10 (the stroke's start) sets the opacity.
    const TipState tip = RoundTip(12, 2);
    // The ends are given in stroke order and the walk turns them round. It therefore leaves out
    // the dab at (0, 4), where the stroke stops, and places one at (10, 0), where it began.
    const SegmentWalk walk(WalkEnd{10, 0, 80}, WalkEnd{0, 4, 20});
    EXPECT_EQ(walk.EndPercent(), 80);
    std::vector<Dab> dabs;
    walk.ForEachDab(tip, [&](const Dab& dab) { dabs.push_back(dab); });
    ASSERT_EQ(dabs.size(), 10u);
    EXPECT_FLOAT_EQ(dabs.front().x, 1.0f);
    EXPECT_FLOAT_EQ(dabs.back().x, 10.0f);
    EXPECT_FLOAT_EQ(dabs.back().y, 0.0f);
    EXPECT_FLOAT_EQ(dabs.front().y, 4.0f);
    for (std::size_t k = 1; k < dabs.size(); ++k) {
        EXPECT_LE(dabs[k].y, dabs[k - 1].y) << "the minor coordinate walks towards the end";
    }
}

// Random segments of every direction, both spacings and rising and falling pressure, walked
// whole and through random windows: the same dabs, bit for bit and in order, as the reference
// walk gives, less those whose centre lies outside the window.
TEST(SegmentWalk, WindowsKeepExactlyTheReferenceDabsInsideThem) {
    std::mt19937 random(20261219);
    std::uniform_int_distribution<int> coordinate(-400, 400);
    std::uniform_int_distribution<int> percent(0, 100);
    std::uniform_int_distribution<int> edge(-150, 150);
    // The list has tips for both spacings, and each is used in 100 of the 400 rounds.
    const unsigned tips[] = {4, 10, 11, 40};
    for (int round = 0; round < 400; ++round) {
        const TipState tip = RoundTip(tips[round % 4], 2);
        const WalkEnd from{coordinate(random), coordinate(random), percent(random)};
        const WalkEnd to{coordinate(random), coordinate(random), percent(random)};
        std::vector<Dab> reference;
        EveryStepWalk(from, to).ForEachDab(tip, [&](const Dab& dab) { reference.push_back(dab); });

        const int left = edge(random);
        const int top = edge(random);
        // An edge draw plus 150 lies between 0 and 300, so right is not less than left nor bottom
        // less than top, though a side may have length 0.
        const WalkWindow window{left, top, left + edge(random) + 150, top + edge(random) + 150};
        // The default window comes first and compares the whole walk; the random one then tests
        // how steps are skipped at both ends.
        for (const WalkWindow& bounds : {WalkWindow{}, window}) {
            std::vector<Dab> expected;
            for (const Dab& dab : reference) {
                if (Inside(dab, bounds)) {
                    expected.push_back(dab);
                }
            }
            const std::vector<Dab> got = Walk(tip, from, to, bounds);
            ASSERT_EQ(got.size(), expected.size()) << "round " << round;
            for (std::size_t k = 0; k < got.size(); ++k) {
                ASSERT_TRUE(SameDab(got[k], expected[k]))
                    << "round " << round << " dab " << k << ": (" << got[k].x << ", " << got[k].y
                    << ") " << got[k].width << " wanted (" << expected[k].x << ", " << expected[k].y
                    << ") " << expected[k].width;
            }
        }
    }
}

struct FarCase {
    const char* name;
    WalkEnd from;
    WalkEnd to;
};

class FarSegmentTest : public ::testing::TestWithParam<FarCase> {};

// Ends at the limits of int: the walk visits only the steps in the window (the whole segment has
// up to 2^33 of them), each half a pixel after the last along the major axis, with the minor
// coordinate within a step and a half of the exact line.
TEST_P(FarSegmentTest, VisitsOnlyTheWindowAndStaysOnTheLine) {
    const FarCase& c = GetParam();
    const TipState tip = RoundTip(8, 2);
    const WalkWindow window{-10, -10, 74, 58};
    const std::vector<Dab> dabs = Walk(tip, c.from, c.to, window);
    ASSERT_FALSE(dabs.empty());
    // At most every half-pixel step across the window's longer side, and both ends of it.
    EXPECT_LE(dabs.size(), 2u * 84 + 1);

    // Widened to 64 bits before subtracting, because INT_MAX - INT_MIN overflows int. Equal
    // lengths count as walking along x.
    const bool steep =
        std::llabs(std::int64_t{c.to.y} - c.from.y) > std::llabs(std::int64_t{c.to.x} - c.from.x);
    const auto major = [&](const Dab& dab) { return steep ? dab.y : dab.x; };
    const auto minor = [&](const Dab& dab) { return steep ? dab.x : dab.y; };
    const long double x0 = steep ? c.from.y : c.from.x;
    const long double y0 = steep ? c.from.x : c.from.y;
    // The ends are converted before the subtraction for the same reason, and long double keeps the
    // line accurate near the window although it is anchored some 2^31 pixels away.
    const long double slope = (static_cast<long double>(steep ? c.to.x : c.to.y) - y0) /
                              (static_cast<long double>(steep ? c.to.y : c.to.x) - x0);
    for (std::size_t k = 0; k < dabs.size(); ++k) {
        ASSERT_TRUE(Inside(dabs[k], window)) << "dab " << k;
        const long double line = y0 + (major(dabs[k]) - x0) * slope;
        EXPECT_LE(std::fabs(minor(dabs[k]) - line), 1.5L) << "dab " << k;
        if (k > 0) {
            // Exact equality is fair here: inside the window the positions are small multiples of
            // a half, which a float holds exactly. The absolute value lets the walk run either
            // way.
            EXPECT_EQ(std::fabs(major(dabs[k]) - major(dabs[k - 1])), 0.5f) << "dab " << k;
            EXPECT_LE(std::fabs(minor(dabs[k]) - minor(dabs[k - 1])), 0.5f) << "dab " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    IntLimits, FarSegmentTest,
    ::testing::Values(FarCase{"Across", {INT_MIN, 20, 50}, {INT_MAX, 20, 50}},
                      FarCase{"AcrossBackwards", {INT_MAX, 30, 50}, {INT_MIN, 30, 50}},
                      FarCase{"Diagonal", {INT_MIN, INT_MIN, 0}, {INT_MAX, INT_MAX, 100}},
                      FarCase{"AntiDiagonal", {INT_MIN, INT_MAX, 0}, {INT_MAX, INT_MIN, 100}},
                      FarCase{"Steep", {30, INT_MIN, 100}, {40, INT_MAX, 0}},
                      FarCase{"ShallowSlope", {INT_MIN, -1000000, 20}, {INT_MAX, 1000000, 90}},
                      FarCase{"FromFarToThePage", {INT_MIN, INT_MIN / 3, 60}, {32, 20, 60}}),
    CaseName());

TEST(SegmentWalk, WindowThatTheSegmentMissesVisitsNothing) {
    // The line at y = 100 passes below the window's bottom edge at 58 along its whole length.
    const SegmentWalk walk(WalkEnd{INT_MIN, 100, 0}, WalkEnd{INT_MAX, 100, 0});
    EXPECT_TRUE(walk.StepsWithin(2, WalkWindow{-10, -10, 74, 58}).IsEmpty());
    // The ends are 2^32 - 1 pixels apart, which at two steps per pixel makes 2^33 - 2 steps, the
    // start not counted. The count needs 64 bits, and nothing is walked to get it.
    EXPECT_EQ(walk.StepsWithin(2, WalkWindow{}).Count(), 2 * (std::int64_t{1} << 32) - 2);
}

}  // namespace
}  // namespace tv
