/*
 * Builds pens from six brush parameters and checks the figures derived from them: TipState gives
 * the tip's size, spacing and pressure percent, and AlphaRange the opacity. A pressure first
 * becomes a percent, and that percent then picks a width, height or alpha between the brush's
 * minimum and maximum. The later tests feed in reversed and out-of-range parameters, where only
 * bounds are checked. The last test covers PenState alone, with its indexes, defaults and
 * committed values.
 */
#include <gtest/gtest.h>

#include "canvas/AlphaRange.h"
#include "canvas/PenState.h"
#include "canvas/TipState.h"
#include "support/CaseName.h"

namespace tv {
namespace {

// The array's order is the index order of SetParam, so the arguments must not be rearranged. It
// holds six values, which kBrushParamCount may not exceed.
PenState Brush(int maxTip, int minTip, int ratio, int hardness, int transparency, int minAlpha) {
    PenState pen;
    const int params[] = {maxTip, minTip, ratio, hardness, transparency, minAlpha};
    for (int index = 0; index < kBrushParamCount; ++index) {
        pen.SetParam(index, params[index]);
    }
    return pen;
}

// The sizes expected of a brush with a maximum tip of 20 and a minimum of 4.
struct TipCase {
    const char* name;
    int ratio;
    unsigned maxWidth, maxHeight, minWidth, minHeight;
};

class TipSizeTest : public ::testing::TestWithParam<TipCase> {};

TEST_P(TipSizeTest, RatioIsWidthToHeightInPercent) {
    const TipCase& c = GetParam();
    // Up to 100 the ratio narrows the width: 50 gives 20 * 50 / 100 = 10 by 20. Above 100 the
    // width stays and the height shrinks by the excess: 150 gives 20 * (200 - 150) / 100 = 10, and
    // 200 leaves a height of zero.
    const TipState tip = TipState::FromBrush(Brush(20, 4, c.ratio, 100, 255, 0), 1024);
    EXPECT_EQ(tip.tipMaxWidth, c.maxWidth);
    EXPECT_EQ(tip.tipMaxHeight, c.maxHeight);
    EXPECT_EQ(tip.tipMinWidth, c.minWidth);
    EXPECT_EQ(tip.tipMinHeight, c.minHeight);
}

INSTANTIATE_TEST_SUITE_P(Ratios, TipSizeTest,
                         ::testing::Values(TipCase{"Narrow50", 50, 10, 20, 2, 4},
                                           TipCase{"Round100", 100, 20, 20, 4, 4},
                                           TipCase{"Flat150", 150, 20, 10, 4, 2},
                                           TipCase{"Line200", 200, 20, 0, 4, 0},
                                           TipCase{"Zero", 0, 0, 20, 0, 4}),
                         CaseName());

// The scale is the pressure that counts as full, and the percent is the expected share of the way
// from minimum to maximum.
struct PressureCase {
    const char* name;
    int hardness;
    unsigned scale;
    int pressure;
    int percent;
};

class PressurePercentTest : public ::testing::TestWithParam<PressureCase> {};

TEST_P(PressurePercentTest, HardnessIsTheShareOfThePressureRangeThatReachesFullSize) {
    const PressureCase& c = GetParam();
    // The percent is the pressure over scale * hardness / 100. With scale 1024 and hardness 50
    // that divisor is 512, so a pressure of 512 already gives 100, while 1024 would give 200 and
    // is capped. At hardness 100 and scale 1000, 999 gives 99.9, cut to 99. A scale or hardness of
    // zero would make the divisor zero, and full pressure is expected instead.
    const TipState tip = TipState::FromBrush(Brush(20, 4, 100, c.hardness, 200, 40), c.scale);
    EXPECT_EQ(tip.PressurePercent(c.pressure), c.percent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PressurePercentTest,
    ::testing::Values(PressureCase{"HalfPressureHardness50", 50, 1024, 512, 100},
                      PressureCase{"HalfPressureHardness100", 100, 1024, 512, 50},
                      PressureCase{"FullPressureIsCapped", 50, 1024, 1024, 100},
                      PressureCase{"TruncatedPercent", 100, 1000, 999, 99},
                      PressureCase{"NoPressure", 100, 1024, 0, 0},
                      PressureCase{"NoScaleMeansFullPressure", 100, 0, 3, 100},
                      PressureCase{"HardnessZeroMeansFullPressure", 0, 1024, 1, 100}),
    CaseName());

TEST(TipStateTest, SizeAndAlphaFollowThePercentBetweenTheLimits) {
    const PenState brush = Brush(45, 20, 100, 50, 20, 0);
    const TipState tip = TipState::FromBrush(brush, 1024);
    const AlphaRange alpha = AlphaRange::FromBrush(brush);
    EXPECT_FLOAT_EQ(tip.WidthAt(0), 20.0f);
    // Halfway from 20 to 45 is 32.5, so sizes keep their fraction. Alpha is cut to a whole number:
    // 33 percent of 20 is 6.6 and gives 6.
    EXPECT_FLOAT_EQ(tip.WidthAt(50), 32.5f);
    EXPECT_FLOAT_EQ(tip.HeightAt(100), 45.0f);
    EXPECT_EQ(alpha.At(0), 0);
    EXPECT_EQ(alpha.At(33), 6);
    EXPECT_EQ(alpha.At(100), 20);
    EXPECT_EQ(tip.pressureDivisor, 512u);
}

TEST(TipStateTest, SpacingIsHalfAPixelUpToTenPixels) {
    // A width of exactly 10 still has the fine spacing; 11 is the first whole width past the
    // limit.
    EXPECT_EQ(TipState::FromBrush(Brush(10, 1, 100, 100, 255, 0), 1).Spacing(), 0.5f);
    EXPECT_EQ(TipState::FromBrush(Brush(11, 1, 100, 100, 255, 0), 1).Spacing(), 1.0f);
    // The spacing follows the width, which a narrow ratio makes smaller than the maximum tip.
    EXPECT_EQ(TipState::FromBrush(Brush(20, 1, 50, 100, 255, 0), 1).Spacing(), 0.5f);
}

TEST(TipStateTest, MinimumAboveMaximumStaysWithinTheMaximum) {
    // Both minimums exceed their maximums, 30 over 10 for the tip and 200 over 100 for alpha. The
    // test fixes only the bounds, not which value in between results.
    const PenState brush = Brush(10, 30, 100, 100, 100, 200);
    const TipState tip = TipState::FromBrush(brush, 1024);
    const AlphaRange alpha = AlphaRange::FromBrush(brush);
    for (int percent : {0, 37, 100}) {
        EXPECT_GE(tip.WidthAt(percent), 0.0f);
        EXPECT_LE(tip.WidthAt(percent), 10.0f);
        EXPECT_LE(tip.HeightAt(percent), 10.0f);
        EXPECT_GE(alpha.At(percent), 0);
        EXPECT_LE(alpha.At(percent), 100);
    }
}

TEST(TipStateTest, OutOfRangeParametersNeverGiveNegativeSizesOrAlphaAbove255) {
    // Each parameter but the hardness is outside its sensible range, and the ratio of 250 would
    // make the height factor, 200 - 250, negative.
    const PenState brush = Brush(-5, -9, 250, 100, 900, -40);
    const TipState tip = TipState::FromBrush(brush, 1024);
    const AlphaRange alpha = AlphaRange::FromBrush(brush);
    for (int percent : {0, 50, 100}) {
        EXPECT_GE(tip.WidthAt(percent), 0.0f);
        EXPECT_GE(tip.HeightAt(percent), 0.0f);
        EXPECT_GE(alpha.At(percent), 0);
        EXPECT_LE(alpha.At(percent), 255);
    }
}

TEST(PenStateTest, ParamIndexesAndDefaults) {
    PenState pen;
    EXPECT_EQ(pen.GetParam(0), 10);
    EXPECT_EQ(pen.GetParam(1), 3);
    EXPECT_EQ(pen.GetPressure(), 1);
    EXPECT_EQ(pen.GetColor(), MakeColor(255, 0, 0, 0));
    pen.SetKind(EasternBrush);
    // The kind is readable as index 6, right after the six brush parameters. Indexes on either
    // side of the valid range give -1.
    EXPECT_EQ(pen.GetParam(6), EasternBrush);
    EXPECT_EQ(pen.GetParam(7), -1);
    EXPECT_EQ(pen.GetParam(-1), -1);
    pen.SetPoint(4, 5);
    pen.SetPressure(77);
    // Point and pressure are committed separately, each copying the current value to the previous
    // one.
    pen.CommitPoint();
    pen.CommitPressure();
    EXPECT_EQ(pen.GetPrevPoint(), (PagePoint{4, 5}));
    EXPECT_EQ(pen.GetPrevPressure(), 77);
}

}  // namespace
}  // namespace tv
