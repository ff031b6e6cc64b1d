/*
 * Draws filled rectangles, outlines and lines through a DrawAgent and checks the pixels left on
 * small surfaces. Several whole-pixel tests paint with alpha 128, so that Coats can turn a pixel's
 * alpha back into a number of coats and show a missed pixel as well as one painted twice. The
 * smoothed tests paint opaque black on a transparent surface and add up alpha / 255, which is the
 * covered area in pixels, to compare it with an area found by geometry. The agent's modes are set
 * before it draws, since they decide how the next call paints.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "DrawTestSupport.h"
#include "raster/DrawAgent.h"
#include "raster/Surface.h"
#include "support/CaseName.h"
#include "support/ImageCompare.h"
#include "support/ReferenceRaster.h"

namespace tv {
namespace {

TEST(DrawAgentTest, FillRectangleBlendsOrCopiesWholePixels) {
    for (const PixelFormat format : {PixelFormat::PremultipliedArgb, PixelFormat::Argb}) {
        for (const CompositingMode mode :
             {CompositingMode::SourceOver, CompositingMode::SourceCopy}) {
            auto surface = MakeSurface(12, 10, format);
            std::mt19937 random(41);
            FillRandomly(*surface, random);
            std::vector<ReferencePixel> expected = ReferencePixels(*surface);
            // A partly transparent colour makes the two modes differ: source-over mixes it with
            // the random ground, source-copy replaces the ground, alpha included.
            const Color color = MakeColor(140, 20, 220, 90);
            // (-3, 4, 8, 20) cut to the surface: columns 0..4, rows 4..9.
            for (int j = 4; j < 10; ++j) {
                for (int i = 0; i < 5; ++i) {
                    ReferencePixel& pixel = expected[static_cast<std::size_t>(j) * 12 + i];
                    pixel = mode == CompositingMode::SourceOver
                                ? ReferenceOver(pixel, ReferenceFromColor(color), 1)
                                : ReferenceFromColor(color);
                }
            }
            auto agent = DrawAgent::Create(surface.get());
            agent->SetSmoothingMode(SmoothingMode::AntiAlias);
            agent->SetCompositingMode(mode);
            agent->FillRectangleI(color, -3, 4, 8, 20);
            EXPECT_TRUE(SurfaceMatches(*surface, expected, 1.0));
            // The expected picture is not touched between the two checks, so this second fill has
            // to leave the surface as the first one left it.
            agent->FillRectangleI(color, 1, 1, -2, 3);
            EXPECT_TRUE(SurfaceMatches(*surface, expected, 1.0)) << "a negative width painted";
        }
    }
}

// How many times each pixel was painted, read off a surface that started transparent and took
// an opaque-free colour: alpha a after n coats of alpha 128 is 255 (1 - (1/2)^n).
int Coats(Color pixel) {
    // One coat gives 128, two give 128 + 128 * 127 / 255, about 192, and three about 223. The
    // limits 129 and 192 lie at or just above the first two values, and a result of 3 stands for
    // three coats or more. The reading holds only for a colour of alpha 128 on a transparent
    // surface.
    const int alpha = AlphaOf(pixel);
    return alpha == 0 ? 0 : alpha <= 129 ? 1 : alpha <= 192 ? 2 : 3;
}

// The far sides lie at x + width and y + height, so a 6 by 4 outline spans 7 by 5 pixels: columns
// 2 and 8, rows 3 and 7. The corners belong to two sides each, and a second coat there would read
// as 2.
TEST(DrawAgentTest, RectangleOutlineCoversItsFourSidesOnce) {
    for (const SmoothingMode mode : {SmoothingMode::Default, SmoothingMode::AntiAlias}) {
        auto surface = MakeSurface(12, 10, PixelFormat::PremultipliedArgb);
        auto agent = DrawAgent::Create(surface.get());
        agent->SetSmoothingMode(mode);
        agent->DrawRectangleI(MakeColor(128, 0, 0, 0), 2, 3, 6, 4);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 12; ++x) {
                const bool column = (x == 2 || x == 8) && y >= 3 && y <= 7;
                const bool row = (y == 3 || y == 7) && x >= 2 && x <= 8;
                EXPECT_EQ(Coats(surface->GetPixel(x, y)), column || row ? 1 : 0) << x << "," << y;
            }
        }
        // The float version at whole coordinates covers the same pixels.
        auto other = MakeSurface(12, 10, PixelFormat::PremultipliedArgb);
        auto otherAgent = DrawAgent::Create(other.get());
        otherAgent->SetSmoothingMode(mode);
        // At whole coordinates smoothing has no partly covered pixels to make, so the bytes have
        // to agree in both smoothing modes.
        otherAgent->DrawRectangle(MakeColor(128, 0, 0, 0), 2, 3, 6, 4);
        EXPECT_EQ(Bytes(*other), Bytes(*surface));
    }
}

// With width 0 the left and right sides fall on the same column, yet it may get one coat only:
// height 3 gives the four pixels from row 1 to row 4. With both sizes 0 a single pixel remains.
TEST(DrawAgentTest, DegenerateOutlinesAreLinesOrAPixel) {
    auto surface = MakeSurface(8, 8, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(surface.get());
    agent->DrawRectangleI(MakeColor(128, 0, 0, 0), 1, 1, 0, 3);
    agent->DrawRectangleI(MakeColor(128, 0, 0, 0), 5, 6, 0, 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool painted = (x == 1 && y >= 1 && y <= 4) || (x == 5 && y == 6);
            EXPECT_EQ(Coats(surface->GetPixel(x, y)), painted ? 1 : 0) << x << "," << y;
        }
    }
    // Size 0 still paints, while a negative size paints nothing; the bytes taken here show that
    // the last call changed no pixel.
    const auto drawn = Bytes(*surface);
    agent->DrawRectangleI(MakeColor(128, 0, 0, 0), 1, 1, -1, 3);
    EXPECT_EQ(Bytes(*surface), drawn) << "a negative width painted";
}

TEST(DrawAgentTest, PageBorderOutlineLiesJustOutsideThePage) {
    // The view's border: (offset - 1, offset - 1, width + 2, height + 2) around the page.
    auto window = MakeSurface(20, 16, PixelFormat::Argb);
    auto agent = DrawAgent::Create(window.get());
    agent->SetCompositingMode(CompositingMode::SourceCopy);
    agent->Clear(MakeColor(255, 128, 128, 128));
    // The call comes to (2, 1, 12, 10), which puts the sides on columns 2 and 14 and rows 1 and
    // 11. The page itself covers columns 3 to 12 and rows 2 to 9 and keeps the grey, as do column
    // 13 and row 10.
    agent->DrawRectangle(MakeColor(255, 0, 0, 0), 3 - 1, 2 - 1, 10 + 2, 8 + 2);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool border = ((x == 2 || x == 14) && y >= 1 && y <= 11) ||
                                ((y == 1 || y == 11) && x >= 2 && x <= 14);
            EXPECT_EQ(window->GetPixel(x, y),
                      border ? MakeColor(255, 0, 0, 0) : MakeColor(255, 128, 128, 128))
                << x << "," << y;
        }
    }
}

TEST(DrawAgentTest, SmoothOutlineCoverageIsTheFrameArea) {
    auto surface = MakeSurface(40, 30, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(surface.get());
    agent->SetSmoothingMode(SmoothingMode::AntiAlias);
    agent->DrawRectangle(MakeColor(255, 0, 0, 0), 3.3f, 4.6f, 20.25f, 11.5f);
    double total = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Opaque black on a transparent surface leaves alpha equal to coverage, so the sum is
            // the painted area in pixels.
            total += AlphaOf(surface->ScanLine(y)[x]) / 255.0;
        }
    }
    // The band between (w + 1) x (h + 1) and (w - 1) x (h - 1).
    const double area = 21.25 * 12.5 - 19.25 * 10.5;
    // The area is 265.625 - 202.125 = 63.5. Each pixel's alpha may be off by half a level through
    // rounding; about 2 * (22 + 13) = 70 pixels of outline, two pixels wide, make 140 such errors,
    // or 0.27 in all.
    EXPECT_NEAR(total, area, 0.5 / 255 * 2 * 2 * (22 + 13));
}

struct LineCase {
    const char* name;
    int x1;
    int y1;
    int x2;
    int y2;
};

class LineTest : public ::testing::TestWithParam<LineCase> {};

// Walks the surface and compares each painted pixel with the exact line, so it does not depend on
// how the agent breaks ties. One pixel per step along the longer axis, plus the start, gives steps
// + 1 pixels: 16 for the line from (0, 2) to (15, 7).
TEST_P(LineTest, CoversBothEndsAndOnePixelPerStep) {
    const LineCase& c = GetParam();
    auto surface = MakeSurface(16, 12, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(surface.get());
    agent->DrawLineI(MakeColor(128, 0, 0, 0), c.x1, c.y1, c.x2, c.y2);
    const int run = c.x2 - c.x1;
    const int rise = c.y2 - c.y1;
    // A diagonal, with both lengths equal, counts as shallow.
    const bool shallow = std::abs(run) >= std::abs(rise);
    const int steps = std::max(std::abs(run), std::abs(rise));
    int painted = 0;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int coats = Coats(surface->GetPixel(x, y));
            EXPECT_LE(coats, 1) << x << "," << y;
            painted += coats;
            // The single-point case has run and rise 0, and the division below would have no
            // meaning for it.
            if (coats == 1 && steps > 0) {
                // Across the longer axis the pixel lies within half a pixel of the line.
                const double t = shallow ? static_cast<double>(x - c.x1) / run
                                         : static_cast<double>(y - c.y1) / rise;
                // On the line from (0, 2) to (15, 7), x = 4 gives t = 4 / 15 and a height of 3.33,
                // so row 3 is 0.33 away. For a backward line the numerator and run are both
                // negative, and t still goes from 0 at the start to 1 at the end.
                const double across = shallow ? c.y1 + t * rise - y : c.x1 + t * run - x;
                EXPECT_LE(std::abs(across), 0.5 + 1e-9) << x << "," << y;
                EXPECT_GE(t, 0);
                EXPECT_LE(t, 1);
            }
        }
    }
    EXPECT_EQ(painted, steps + 1);
    EXPECT_EQ(Coats(surface->GetPixel(c.x1, c.y1)), 1);
    EXPECT_EQ(Coats(surface->GetPixel(c.x2, c.y2)), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineTest,
    ::testing::Values(LineCase{"Point", 4, 4, 4, 4}, LineCase{"Horizontal", 2, 5, 13, 5},
                      LineCase{"Vertical", 7, 10, 7, 1}, LineCase{"Diagonal", 1, 1, 9, 9},
                      LineCase{"Shallow", 0, 2, 15, 7}, LineCase{"Steep", 12, 0, 9, 11},
                      LineCase{"Backwards", 14, 9, 3, 6}),
    CaseName());

TEST(DrawAgentTest, LinesAreClippedWithoutWalkingTheWholeLength) {
    auto surface = MakeSurface(10, 10, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(surface.get());
    // The length of 4000000000 does not fit a 32-bit int, so the clipping has to work in a wider
    // type.
    agent->DrawLineI(MakeColor(255, 0, 0, 0), -2000000000, 5, 2000000000, 5);
    agent->DrawLineI(MakeColor(255, 0, 0, 0), -2000000000, -2000000000, 2000000000, 2000000000);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(AlphaOf(surface->GetPixel(x, 5)), 255);
        EXPECT_EQ(AlphaOf(surface->GetPixel(x, x)), 255);
    }
}

TEST(DrawAgentTest, SmoothSlantedLineCoverageIsItsBandArea) {
    auto surface = MakeSurface(30, 30, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(surface.get());
    agent->SetSmoothingMode(SmoothingMode::AntiAlias);
    agent->DrawLineI(MakeColor(255, 0, 0, 0), 4, 5, 22, 17);
    double total = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            total += AlphaOf(surface->ScanLine(y)[x]) / 255.0;
        }
    }
    // A one-pixel band from centre to centre, half a pixel longer at either end.
    EXPECT_NEAR(total, std::hypot(18.0, 12.0) + 1, 0.01 * total);
    EXPECT_GT(AlphaOf(surface->GetPixel(4, 5)), 100);
    EXPECT_GT(AlphaOf(surface->GetPixel(22, 17)), 100);
}

// A shallow line's rows are partly covered runs of some thousand pixels, blended in pieces; each
// column of the band, away from the ends, holds the band's height, 1 / cos of the slope.
TEST(DrawAgentTest, LongShallowSmoothLineHoldsItsBandInEveryColumn) {
    // The width is large so that the slope, 2 in 2999, gives each row a very long run of partial
    // coverage.
    constexpr int kWidth = 3000;
    auto surface = MakeSurface(kWidth, 8, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(surface.get());
    agent->SetSmoothingMode(SmoothingMode::AntiAlias);
    agent->DrawLineI(MakeColor(255, 0, 0, 0), 0, 2, kWidth - 1, 4);
    const double height = std::hypot(kWidth - 1.0, 2.0) / (kWidth - 1.0);
    // Four columns at either end are left out because the band's slanted ends cut into them.
    for (int x = 4; x < kWidth - 4; ++x) {
        double column = 0;
        for (int y = 0; y < surface->Height(); ++y) {
            column += AlphaOf(surface->ScanLine(y)[x]) / 255.0;
        }
        // An assertion that stops at the first bad column keeps one fault from printing thousands
        // of messages.
        ASSERT_NEAR(column, height, 2.0 / 255) << "column " << x;
    }
}

}  // namespace
}  // namespace tv
