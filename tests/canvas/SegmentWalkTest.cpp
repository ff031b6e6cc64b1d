#include <gtest/gtest.h>

#include <vector>

#include "canvas/PenState.h"
#include "canvas/SegmentWalk.h"
#include "support/CaseName.h"

namespace tv {
namespace {

TipState RoundTip(unsigned maxTip, unsigned minTip) {
    TipState tip;
    tip.tipMaxWidth = tip.tipMaxHeight = maxTip;
    tip.tipMinWidth = tip.tipMinHeight = minTip;
    return tip;
}

std::vector<Dab> Walk(const TipState& tip, WalkEnd from, WalkEnd to) {
    std::vector<Dab> dabs;
    SegmentWalk(from, to).ForEachDab(tip, [&](const Dab& dab) { dabs.push_back(dab); });
    return dabs;
}

struct WalkCase {
    const char* name;
    unsigned maxTip;
    // Expected centres, worked out by hand from the Bresenham walk with dx 10 and dy 3.
    std::vector<float> xs;
    std::vector<float> ys;
};

class SegmentWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(SegmentWalkTest, ShallowSegmentStampsEveryStepAfterTheStart) {
    const WalkCase& c = GetParam();
    const TipState tip = RoundTip(c.maxTip, 2);
    const std::vector<Dab> dabs = Walk(tip, WalkEnd{0, 0, 0}, WalkEnd{10, 3, 100});
    ASSERT_EQ(dabs.size(), c.xs.size());
    for (std::size_t k = 0; k < dabs.size(); ++k) {
        EXPECT_FLOAT_EQ(dabs[k].x, c.xs[k]) << "dab " << k;
        EXPECT_FLOAT_EQ(dabs[k].y, c.ys[k]) << "dab " << k;
    }
    EXPECT_FLOAT_EQ(dabs.back().width, static_cast<float>(c.maxTip)) << "end pressure";
    EXPECT_FLOAT_EQ(dabs.back().height, static_cast<float>(c.maxTip));
}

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
    for (std::size_t k = 0; k < dabs.size(); ++k) {
        EXPECT_FLOAT_EQ(dabs[k].width, 3.0f + static_cast<float>(k)) << "dab " << k;
    }
}

TEST(SegmentWalk, PressureStepsAreTruncated) {
    // dp = (0 - 100) * 100 / 3 = -3333: dab percents 66.67, 33.34, 0.01 truncate to 66, 33, 0.
    const std::vector<Dab> dabs = Walk(RoundTip(102, 2), WalkEnd{0, 0, 100}, WalkEnd{3, 0, 0});
    ASSERT_EQ(dabs.size(), 3u);
    EXPECT_FLOAT_EQ(dabs[0].width, 68.0f);
    EXPECT_FLOAT_EQ(dabs[1].width, 35.0f);
    EXPECT_FLOAT_EQ(dabs[2].width, 2.0f);
}

TEST(SegmentWalk, EqualEndPointsStampNothing) {
    EXPECT_TRUE(Walk(RoundTip(12, 2), WalkEnd{5, 5, 0}, WalkEnd{5, 5, 100}).empty());
}

TEST(SegmentWalk, SteepSegmentsWalkAlongY) {
    const std::vector<Dab> dabs = Walk(RoundTip(12, 2), WalkEnd{3, 10, 50}, WalkEnd{4, 14, 50});
    ASSERT_EQ(dabs.size(), 4u);
    const float xs[] = {3, 3, 4, 4};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(dabs[k].y, 11.0f + static_cast<float>(k));
        EXPECT_FLOAT_EQ(dabs[k].x, xs[k]);
    }
}

TEST(SegmentWalk, BackwardSegmentsAreWalkedFromTheLowerEnd) {
    // Walked from (0, 4) to (10, 0); the end at x = 10 (the stroke's start) sets the opacity.
    const TipState tip = RoundTip(12, 2);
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

}  // namespace
}  // namespace tv
