/*
 * Checks how DrawAgent fills ellipses, mostly against pixels worked out in double precision by
 * separate reference functions. Such a test first computes the expected pixels from the surface as
 * it stands, then lets an agent draw into that same surface and compares the two. The remaining
 * tests need no per-pixel reference: they sum the covered area, compare two ways of drawing byte
 * for byte, or require that nothing changed. Each random engine has a fixed seed, so a failing
 * case comes back on the next run of the same build.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numbers>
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

// The expected surface after filling the ellipse with source-over.
std::vector<ReferencePixel> ExpectedEllipse(const Surface& before, Color color, double x, double y,
                                            double w, double h, bool smooth) {
    // The agent later draws in place, so callers must call this before the fill; afterwards the
    // old pixels needed for blending are gone.
    std::vector<ReferencePixel> pixels = ReferencePixels(before);
    const ReferencePixel source = ReferenceFromColor(color);
    for (int j = 0; j < before.Height(); ++j) {
        for (int i = 0; i < before.Width(); ++i) {
            // Without smoothing a pixel is all or nothing, decided at its centre. With smoothing
            // the covered share counts, so a half covered pixel blends at 0.5.
            const double coverage = smooth ? ReferenceEllipseCoverage(x, y, w, h, i, j)
                                    : ReferenceCentreInEllipse(x, y, w, h, i, j) ? 1.0
                                                                                 : 0.0;
            // Pixels lie row by row. The cast comes before the multiplication so that the index is
            // computed in size_t rather than int.
            ReferencePixel& pixel = pixels[static_cast<std::size_t>(j) * before.Width() + i];
            pixel = ReferenceOver(pixel, source, coverage);
        }
    }
    return pixels;
}

TEST(DrawAgentTest, OnePixelEllipseAtWholeCoordinatesCoversPartOfOnePixel) {
    auto surface = MakeSurface(5, 5, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(surface.get());
    agent->SetSmoothingMode(SmoothingMode::AntiAlias);
    // The box runs from 2 to 3 both ways, so its edges coincide with the edges of pixel (2, 2) and
    // no neighbour may receive any colour.
    agent->FillEllipseI(MakeColor(255, 255, 255, 255), 2, 2, 1, 1);
    const int alpha = AlphaOf(surface->GetPixel(2, 2));
    EXPECT_GT(alpha, 0);
    EXPECT_LT(alpha, 255);
    // A circle of diameter 1 has the area pi / 4, about 0.785. White at that coverage gives 200.3,
    // so only 200 and 201 pass.
    EXPECT_NEAR(alpha, 255 * std::numbers::pi / 4, 1.0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            if (x != 2 || y != 2) {
                EXPECT_EQ(surface->GetPixel(x, y), 0u) << x << "," << y;
            }
        }
    }
}

TEST(DrawAgentTest, AntiAliasedCoverageSumsToTheEllipseArea) {
    // Independent of any per-pixel reference: the coverages of all pixels add up to pi w h / 4.
    auto surface = MakeSurface(120, 100, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(surface.get());
    agent->SetSmoothingMode(SmoothingMode::AntiAlias);
    std::mt19937 random(5);
    // The largest start and size add up to 95, which is below both 120 and 100. No ellipse is
    // clipped, and a clipped one would fall short of the full area.
    std::uniform_real_distribution<float> position(5, 20);
    std::uniform_real_distribution<float> size(0.5f, 75);
    for (int trial = 0; trial < 40; ++trial) {
        // Without this the coverages of earlier trials would stay on the surface and be summed
        // again.
        agent->Clear(0);
        const float x = position(random);
        const float y = position(random);
        const float w = size(random);
        const float h = size(random);
        // Opaque black on a cleared surface leaves 255 times the coverage in the alpha channel, so
        // alpha alone is enough to read the coverage back.
        agent->FillEllipse(MakeColor(255, 0, 0, 0), x, y, w, h);
        double total = 0;
        int touched = 0;
        for (int j = 0; j < surface->Height(); ++j) {
            for (int i = 0; i < surface->Width(); ++i) {
                const int alpha = AlphaOf(surface->ScanLine(j)[i]);
                total += alpha / 255.0;
                touched += alpha > 0 ? 1 : 0;
            }
        }
        const double area = std::numbers::pi * w * h / 4;
        // Rounding to a whole alpha moves a pixel by at most half a level, 0.5 / 255, so the limit
        // grows with the number of touched pixels: 1000 of them allow about 1.96. The tiny
        // constant leaves room for floating-point error in the sum.
        EXPECT_NEAR(total, area, 0.5 / 255 * touched + 1e-9) << w << " x " << h;
    }
}

// The bounding box is kept in float. The reference widens these values to double without changing
// them, so it and the agent work on the same ellipse even for values such as 30.37f that float
// can't hold exactly.
struct EllipseCase {
    const char* name;
    float x;
    float y;
    float width;
    float height;
};

// Surfaces of 64 x 48 pixels; the cases cross each edge, lie on whole and half pixels, are thin
// or flat, or larger than the surface.
const EllipseCase kEllipseCases[] = {
    {"WholePixels", 10, 10, 20, 14},
    {"HalfPixels", 10.5f, 7.5f, 9, 9},
    {"SubPixelDab", 30.37f, 20.81f, 3.3f, 3.3f},
    {"TinyDab", 12.2f, 30.7f, 0.3f, 0.3f},
    {"ThinVertical", 40.3f, 2.6f, 0.4f, 40},
    {"FlatHorizontal", 3.1f, 22.45f, 55, 0.6f},
    {"NarrowAndLong", 5.7f, 10.2f, 1.7f, 33},
    {"CrossesLeftEdge", -7.3f, 12.4f, 20, 17},
    {"CrossesTopEdge", 20.6f, -9.1f, 15, 22},
    {"CrossesRightEdge", 55.2f, 16.3f, 19, 13},
    {"CrossesBottomEdge", 25.4f, 39.7f, 12, 21},
    {"CrossesEveryEdge", -10.5f, -8.25f, 85, 66},
    {"LargerThanTheSurface", -200, -150, 470, 350},
    {"BigDab", 3.9f, -20.6f, 90, 90},
    {"MidDab", 14.3f, 8.6f, 45, 45},
    {"EightyPixels", -12.2f, -15.1f, 80, 80},
};

// Adds nothing to the base; it ties the parameter type to the suite name.
class EllipseTest : public ::testing::TestWithParam<EllipseCase> {};

TEST_P(EllipseTest, MatchesTheReferenceOnEveryFormatAndMode) {
    const EllipseCase& c = GetParam();
    // Declared outside the loops so that the busy surfaces of one case differ from each other.
    std::mt19937 random(17);
    // Alpha 170 lets the old pixel show through even at full coverage, so a wrong blend shows in
    // the interior and not just along the rim.
    const Color color = MakeColor(170, 30, 140, 250);
    for (const PixelFormat format : {PixelFormat::PremultipliedArgb, PixelFormat::Argb}) {
        for (const bool smooth : {true, false}) {
            // An empty surface shows the source and its coverage by themselves; a busy one also
            // tests the mixing with what is already there. Together the loops make eight draws for
            // each case.
            for (const bool empty : {true, false}) {
                auto surface = MakeSurface(64, 48, format);
                if (!empty) {
                    FillRandomly(*surface, random);
                }
                // Has to come after the random filling and before the fill, since both the
                // reference and the agent must start from the same pixels.
                const auto expected =
                    ExpectedEllipse(*surface, color, c.x, c.y, c.width, c.height, smooth);
                auto agent = DrawAgent::Create(surface.get());
                agent->SetSmoothingMode(smooth ? SmoothingMode::AntiAlias : SmoothingMode::Default);
                agent->FillEllipse(color, c.x, c.y, c.width, c.height);
                EXPECT_TRUE(SurfaceMatches(*surface, expected, 1.0))
                    << (format == PixelFormat::Argb ? "straight" : "premultiplied")
                    << (smooth ? ", anti-aliased" : ", sampled") << (empty ? ", empty" : ", busy");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EllipseTest, ::testing::ValuesIn(kEllipseCases), CaseName());

TEST(DrawAgentTest, RandomDabsMatchTheReference) {
    // The brush's case: anti-aliased source-over onto a premultiplied layer, dab after dab.
    auto surface = MakeSurface(70, 60, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(surface.get());
    agent->SetSmoothingMode(SmoothingMode::AntiAlias);
    std::mt19937 random(23);
    std::uniform_real_distribution<float> position(-30, 90);
    std::uniform_real_distribution<float> size(0.3f, 90);
    std::uniform_real_distribution<float> flatness(0.02f, 1);
    for (int dab = 0; dab < 120; ++dab) {
        const float w = size(random);
        // One dab in four is flattened to between 0.02 and 1 of its width, one in four is a
        // circle, and the other half have unrelated sides. A width of 50 can thus become a sliver
        // 1 pixel high.
        const float h = dab % 4 == 0 ? w * flatness(random) : dab % 4 == 1 ? w : size(random);
        // The random position is the centre. It may lie up to 30 pixels outside the surface, so
        // some dabs are clipped and others miss it altogether.
        const float x = position(random) - w / 2;
        const float y = position(random) - h / 2;
        // Any 32-bit word is taken as a colour, so alpha varies from dab to dab as well and may be
        // 0.
        const Color color = static_cast<Color>(random());
        // Computed anew from the real surface before each dab, so the rounding of earlier dabs
        // doesn't add up and each dab is judged by itself.
        const auto expected = ExpectedEllipse(*surface, color, x, y, w, h, true);
        agent->FillEllipse(color, x, y, w, h);
        // Stops at the first bad dab, because all later ones would be painted over its result.
        ASSERT_TRUE(SurfaceMatches(*surface, expected, 1.0))
            << "dab " << dab << " at (" << x << ", " << y << ") size " << w << " x " << h;
    }
}

TEST(DrawAgentTest, WholeNumberEllipseMatchesTheFloatOne) {
    auto floating = MakeSurface(40, 30, PixelFormat::PremultipliedArgb);
    auto whole = MakeSurface(40, 30, PixelFormat::PremultipliedArgb);
    auto floatAgent = DrawAgent::Create(floating.get());
    auto wholeAgent = DrawAgent::Create(whole.get());
    for (const SmoothingMode mode : {SmoothingMode::AntiAlias, SmoothingMode::Default}) {
        // The second mode paints over the result of the first. That is fine here because both
        // surfaces go through the same sequence.
        floatAgent->SetSmoothingMode(mode);
        wholeAgent->SetSmoothingMode(mode);
        floatAgent->FillEllipse(MakeColor(120, 1, 2, 3), 3, 4, 25, 17);
        wholeAgent->FillEllipseI(MakeColor(120, 1, 2, 3), 3, 4, 25, 17);
        // Compares bytes with no tolerance: for whole coordinates the two calls must agree
        // exactly, not just closely.
        EXPECT_EQ(Bytes(*floating), Bytes(*whole));
    }
}

// Boxes that are empty, reversed, off the surface or not finite; for each the fill must leave the
// surface as it was.
struct BadEllipse {
    const char* name;
    float x;
    float y;
    float width;
    float height;
};

class BadEllipseTest : public ::testing::TestWithParam<BadEllipse> {};

TEST_P(BadEllipseTest, PaintsNothing) {
    const BadEllipse& c = GetParam();
    auto surface = MakeSurface(20, 20, PixelFormat::PremultipliedArgb);
    std::mt19937 random(29);
    // Random content makes stray writes visible. On an empty surface, writing zeros would go
    // unnoticed.
    FillRandomly(*surface, random);
    const auto before = Bytes(*surface);
    auto agent = DrawAgent::Create(surface.get());
    // One surface serves both modes, as the first must leave it unchanged for the second.
    for (const SmoothingMode mode : {SmoothingMode::AntiAlias, SmoothingMode::Default}) {
        agent->SetSmoothingMode(mode);
        agent->FillEllipse(MakeColor(255, 9, 9, 9), c.x, c.y, c.width, c.height);
        EXPECT_EQ(Bytes(*surface), before);
    }
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// WhollyLeft ends at -20 and WhollyBelow starts at 20, the first row past the surface. The value
// 1e30 doesn't fit in an int, so it must be dealt with before any conversion. NaN makes every
// ordered comparison false, so a test such as width <= 0 alone would let it through.
INSTANTIATE_TEST_SUITE_P(Cases, BadEllipseTest,
                         ::testing::Values(BadEllipse{"ZeroWidth", 5, 5, 0, 10},
                                           BadEllipse{"ZeroHeight", 5, 5, 10, 0},
                                           BadEllipse{"NegativeWidth", 5, 5, -4, 10},
                                           BadEllipse{"NegativeHeight", 5, 5, 4, -1},
                                           BadEllipse{"WhollyLeft", -50, 5, 30, 10},
                                           BadEllipse{"WhollyBelow", 5, 20, 10, 10},
                                           BadEllipse{"FarAway", 1e30f, -1e30f, 5, 5},
                                           BadEllipse{"NanPosition", kNan, 5, 5, 5},
                                           BadEllipse{"NanSize", 5, 5, kNan, 5},
                                           BadEllipse{"InfiniteSize", 5, 5, kInfinity, 5},
                                           BadEllipse{"InfinitePosition", -kInfinity, 5, 5, 5}),
                         CaseName());

TEST(DrawAgentTest, HugeEllipsesStayWithinTheSurface) {
    // An ellipse far larger than the surface: every pixel inside, nothing read or written
    // outside (the sanitizer build watches the latter).
    auto surface = MakeSurface(33, 17, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(surface.get());
    agent->SetSmoothingMode(SmoothingMode::AntiAlias);
    // The box runs from -3e7 to 3e7, which puts the surface near its centre. Values of this size
    // are beyond 2^24, where float can no longer hold every whole number.
    agent->FillEllipse(MakeColor(255, 1, 2, 3), -3e7f, -3e7f, 6e7f, 6e7f);
    // Full coverage with an opaque colour must give the exact word in each of the 33 * 17 pixels.
    EXPECT_EQ(Bytes(*surface), std::vector<std::uint32_t>(33 * 17, MakeColor(255, 1, 2, 3)));
    agent->Clear(0);
    // Its rim passes through the surface: still exact.
    const auto expected =
        ExpectedEllipse(*surface, MakeColor(200, 9, 8, 7), -1000, 5.3, 1020.5, 3000, true);
    agent->FillEllipse(MakeColor(200, 9, 8, 7), -1000, 5.3f, 1020.5f, 3000);
    EXPECT_TRUE(SurfaceMatches(*surface, expected, 1.0));
}

TEST(DrawAgentTest, SourceCopyPutsTheColourInsideAndMixesTheRim) {
    for (const PixelFormat format : {PixelFormat::PremultipliedArgb, PixelFormat::Argb}) {
        auto surface = MakeSurface(30, 30, format);
        std::mt19937 random(37);
        FillRandomly(*surface, random);
        // Built here rather than with ExpectedEllipse, which blends source-over only.
        std::vector<ReferencePixel> expected = ReferencePixels(*surface);
        // The low alpha separates the modes: over an opaque pixel source-over would keep alpha
        // 255, while a copy brings it down to 60.
        const Color color = MakeColor(60, 250, 20, 120);
        const double x = 4.3;
        const double y = 6.8;
        const double w = 19.5;
        const double h = 14.1;
        for (int j = 0; j < 30; ++j) {
            for (int i = 0; i < 30; ++i) {
                ReferencePixel& pixel = expected[static_cast<std::size_t>(j) * 30 + i];
                // The old pixel is still an input, because a pixel on the rim keeps part of it.
                pixel = ReferenceCopy(pixel, ReferenceFromColor(color),
                                      ReferenceEllipseCoverage(x, y, w, h, i, j));
            }
        }
        auto agent = DrawAgent::Create(surface.get());
        agent->SetSmoothingMode(SmoothingMode::AntiAlias);
        agent->SetCompositingMode(CompositingMode::SourceCopy);
        agent->FillEllipse(color, 4.3f, 6.8f, 19.5f, 14.1f);
        EXPECT_TRUE(SurfaceMatches(*surface, expected, 1.0));
    }
}

}  // namespace
}  // namespace tv
