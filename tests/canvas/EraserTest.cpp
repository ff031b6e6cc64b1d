/*
 * Checks DabPainter::EraseDab by the box it returns and by the pixels it leaves. The broad test
 * sends the same random dabs to the painter and to LockedEraser, each with its own copy of a
 * picture, at each supported SIMD level, and demands equal boxes and equal bytes. Two smaller
 * suites pin down the rule at the page edges and the arithmetic on a single word with values
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "DrawTestSupport.h"
#include "SimdLevelScope.h"
#include "canvas/DabPainter.h"
#include "raster/DrawAgent.h"
#include "raster/Surface.h"
#include "support/CaseName.h"
#include "support/LockedEraser.h"

namespace tv {
namespace {

// The point is the centre of the dab, not a corner: the box reaches half the width and half the
// height to each side of it.
struct DabBox {
    float x;
    float y;
    float width;
    float height;
};

// Dabs anywhere on and around the picture, and, as often, dabs whose box ends exactly on the
// right or bottom edge or just past it, where the skipping rule decides.
DabBox RandomDab(std::mt19937& random, int pageWidth, int pageHeight) {
    std::uniform_real_distribution<float> size(0.0f, 24.0f);
    std::uniform_real_distribution<float> across(-12.0f, static_cast<float>(pageWidth) + 12.0f);
    std::uniform_real_distribution<float> down(-12.0f, static_cast<float>(pageHeight) + 12.0f);
    // Braces evaluate their items from left to right, so the four random values are drawn in a
    // fixed order. Function arguments would not guarantee that.
    DabBox dab{across(random), down(random), size(random), size(random)};
    // 1 moves the dab to the right edge, 2 to the bottom edge, 3 into the corner, and 0 leaves it
    // where it is.
    const int edge = static_cast<int>(random() % 4);
    const float past = random() % 2 == 0 ? 0.0f : 0.25f;
    if (edge == 1 || edge == 3) {
        dab.width = static_cast<float>(2 + random() % 20);
        // With a page 61 wide and a dab 5 wide the centre is 58.5 and the box ends exactly at 61,
        // or at 61.25 with the extra quarter. Halves and quarters are exact in float, so rounding
        // can't move the end across the edge.
        dab.x = static_cast<float>(pageWidth) - dab.width / 2 + past;
    }
    if (edge == 2 || edge == 3) {
        dab.height = static_cast<float>(2 + random() % 20);
        dab.y = static_cast<float>(pageHeight) - dab.height / 2 + past;
    }
    return dab;
}

// Mostly pixels that painting can leave, and some words that are not valid premultiplied pixels.
void FillForErasing(Surface& picture, std::mt19937& random) {
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            // A raw word may have a colour channel above its alpha, and both erasers must agree on
            // such words too.
            picture.ScanLine(y)[x] = random() % 8 == 0 ? static_cast<std::uint32_t>(random())
                                                       : RandomPixel(random, picture.Format());
        }
    }
}

class EraserTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 61;
    static constexpr int kHeight = 37;

    // Built before the test body selects a SIMD level and destroyed after it, even when a failed
    // ASSERT leaves the body early.
    SimdLevelScope m_restore;
};

TEST_F(EraserTest, SameBytesAsErasingLockedStraightPixels) {
    for (const SimdLevel level : SupportedLevels()) {
        ASSERT_TRUE(SelectSimdLevel(level));
        // Seeded again for each level, so all levels get the same pictures and dabs.
        std::mt19937 random(20261219);
        for (int alpha = 0; alpha < 256; ++alpha) {
            auto picture = MakeSurface(kWidth, kHeight, PixelFormat::PremultipliedArgb);
            FillForErasing(*picture, random);
            // The clone must be taken after the filling and before the first dab, or the two
            // pictures would not start equal.
            auto expected = picture->CloneRegion(Rect{0, 0, kWidth, kHeight}, picture->Format());
            auto agent = DrawAgent::Create(picture.get());
            ASSERT_TRUE(expected && agent);
            DabPainter painter;
            for (int k = 0; k < 12; ++k) {
                const DabBox dab = RandomDab(random, kWidth, kHeight);
                // The returned boxes are compared after each dab, which also catches one side
                // skipping a dab that the other erases.
                ASSERT_EQ(
                    painter.EraseDab(*agent, *picture, alpha, dab.x, dab.y, dab.width, dab.height),
                    LockedEraser::EraseDab(*expected, alpha, dab.x, dab.y, dab.width, dab.height))
                    << LevelName(level) << ", alpha " << alpha << ", dab " << k;
            }
            // The bytes are compared once per alpha, after twelve dabs that may overlap, so a
            // mismatch here names the alpha but not the dab.
            ASSERT_EQ(Bytes(*picture), Bytes(*expected)) << LevelName(level) << ", alpha " << alpha;
        }
    }
}

// Holds the centre of a 12 x 12 dab and the box the eraser must return; an empty box means that
// the dab is skipped.
struct EdgeCase {
    const char* name;
    float x;
    float y;
    Rect box;
};

class EraserEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

// A box that ends exactly on the right or bottom edge lies wholly on the page and is erased;
// only a box that crosses the edge is skipped.
TEST_P(EraserEdgeTest, BoxEndingOnTheEdgeIsErased) {
    const EdgeCase& c = GetParam();
    auto picture = MakeSurface(64, 48, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(picture.get());
    ASSERT_TRUE(agent);
    agent->Clear(MakeColor(255, 10, 20, 30));
    DabPainter painter;
    // Around 58 the box runs from 52 to 64, the page width, and is erased. Around 58.5 it would
    // end at 64.5, and the whole dab is dropped instead of being clipped.
    EXPECT_EQ(painter.EraseDab(*agent, *picture, 255, c.x, c.y, 12, 12), c.box);
    for (int y = 0; y < picture->Height(); ++y) {
        for (int x = 0; x < picture->Width(); ++x) {
            // The box is cleared right into its corners. For a skipped dab no pixel counts as
            // inside, so the entire page must still be opaque.
            const bool inside =
                x >= c.box.x && x < c.box.Right() && y >= c.box.y && y < c.box.Bottom();
            ASSERT_EQ(AlphaOf(picture->GetPixel(x, y)), inside ? 0 : 255) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EraserEdgeTest,
    ::testing::Values(EdgeCase{"EndsOnTheRightEdge", 58, 20, Rect{52, 14, 12, 12}},
                      EdgeCase{"EndsOnTheBottomEdge", 20, 42, Rect{14, 36, 12, 12}},
                      EdgeCase{"EndsInTheCorner", 58, 42, Rect{52, 36, 12, 12}},
                      EdgeCase{"CrossesTheRightEdge", 58.5f, 20, Rect{}},
                      EdgeCase{"CrossesTheBottomEdge", 20, 42.5f, Rect{}}),
    CaseName());

struct StraightCase {
    const char* name;
    Color before;
    int dabAlpha;
    Color after;
};

class StraightEraserTest : public ::testing::TestWithParam<StraightCase> {};

// A straight picture takes the rule on its own words: no rounding, the colour kept exactly.
TEST_P(StraightEraserTest, TheRuleOnTheWord) {
    const StraightCase& c = GetParam();
    auto picture = MakeSurface(4, 4, PixelFormat::Argb);
    auto agent = DrawAgent::Create(picture.get());
    ASSERT_TRUE(agent);
    agent->Clear(c.before);
    DabPainter painter;
    // A dab of size 2 around (2, 2) covers pixels 1 and 2 both ways, so (1, 1) is inside and (0,
    // 0) outside. The parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(painter.EraseDab(*agent, *picture, c.dabAlpha, 2, 2, 2, 2), (Rect{1, 1, 2, 2}));
    EXPECT_EQ(picture->ScanLine(1)[1], c.after);
    EXPECT_EQ(picture->ScanLine(0)[0], c.before) << "outside the box";
}

// The dab's alpha is subtracted from the pixel's: 0x96 is 150, and 150 - 100 leaves 50, or 0x32.
// When both are 100 the alpha becomes 0 but the colour stays. When the pixel has less, as with
// 0x50 or 80, the whole word becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, StraightEraserTest,
    ::testing::Values(StraightCase{"AlphaAbove", 0x96C86432u, 100, 0x32C86432u},
                      StraightCase{"AlphaEqualKeepsTheColourAtAlphaZero", 0x64C86432u, 100,
                                   0x00C86432u},
                      StraightCase{"AlphaBelow", 0x50C86432u, 100, 0u},
                      StraightCase{"DabAlphaZero", 0x00000001u, 0, 0x00000001u}),
    CaseName());

}  // namespace
}  // namespace tv
