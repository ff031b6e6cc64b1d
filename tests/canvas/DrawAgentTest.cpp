#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "CaseName.h"
#include "ImageCompare.h"
#include "ReferenceRaster.h"
#include "raster/BlendKernels.h"
#include "raster/DrawAgent.h"
#include "raster/Surface.h"

namespace tv {
namespace {

// The pixels as exact straight values, for building an expected picture on top of them.
std::vector<ReferencePixel> ReferencePixels(const Surface& surface) {
    std::vector<ReferencePixel> pixels;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            pixels.push_back(ReferenceFromStored(surface.ScanLine(y)[x], surface.Format()));
        }
    }
    return pixels;
}

std::vector<std::uint32_t> Bytes(const Surface& surface) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < surface.Height(); ++y) {
        pixels.insert(pixels.end(), surface.ScanLine(y), surface.ScanLine(y) + surface.Width());
    }
    return pixels;
}

// A random valid pixel of the format; now and then wholly transparent or opaque.
std::uint32_t RandomPixel(std::mt19937& random, PixelFormat format) {
    const int kind = static_cast<int>(random() % 8);
    const Color straight = static_cast<Color>(random());
    const Color color = kind == 0 ? 0 : kind == 1 ? (straight | 0xFF000000u) : straight;
    return format == PixelFormat::PremultipliedArgb ? Premultiply(color) : color;
}

void FillRandomly(Surface& surface, std::mt19937& random) {
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            surface.ScanLine(y)[x] = RandomPixel(random, surface.Format());
        }
    }
}

// The expected surface after filling the ellipse with source-over.
std::vector<ReferencePixel> ExpectedEllipse(const Surface& before, Color color, double x, double y,
                                            double w, double h, bool smooth) {
    std::vector<ReferencePixel> pixels = ReferencePixels(before);
    const ReferencePixel source = ReferenceFromColor(color);
    for (int j = 0; j < before.Height(); ++j) {
        for (int i = 0; i < before.Width(); ++i) {
            const double coverage = smooth ? ReferenceEllipseCoverage(x, y, w, h, i, j)
                                    : ReferenceCentreInEllipse(x, y, w, h, i, j) ? 1.0
                                                                                 : 0.0;
            ReferencePixel& pixel = pixels[static_cast<std::size_t>(j) * before.Width() + i];
            pixel = ReferenceOver(pixel, source, coverage);
        }
    }
    return pixels;
}

std::unique_ptr<Surface> MakeSurface(int width, int height, PixelFormat format) {
    auto surface = Surface::Create(width, height, format);
    EXPECT_NE(surface, nullptr);
    return surface;
}

// Restores the kernels chosen at start-up when a test that picked others ends.
class SimdLevelScope {
public:
    SimdLevelScope() = default;
    ~SimdLevelScope() { SelectSimdLevel(BestSimdLevel()); }
    SimdLevelScope(const SimdLevelScope&) = delete;
    SimdLevelScope& operator=(const SimdLevelScope&) = delete;
};

std::vector<SimdLevel> SupportedLevels() {
    std::vector<SimdLevel> levels = {SimdLevel::Scalar};
    for (const SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2}) {
        if (static_cast<int>(level) <= static_cast<int>(BestSimdLevel())) {
            levels.push_back(level);
        }
    }
    return levels;
}

const char* LevelName(SimdLevel level) {
    switch (level) {
        case SimdLevel::Scalar:
            return "scalar";
        case SimdLevel::Sse2:
            return "SSE2";
        case SimdLevel::Avx2:
            return "AVX2";
    }
    return "?";
}

TEST(DrawAgentTest, NeedsATarget) { EXPECT_EQ(DrawAgent::Create(nullptr), nullptr); }

TEST(DrawAgentTest, ClearSetsEveryPixelExactlyWhateverTheModes) {
    for (const PixelFormat format : {PixelFormat::PremultipliedArgb, PixelFormat::Argb}) {
        auto surface = MakeSurface(9, 7, format);
        auto agent = DrawAgent::Create(surface.get());
        std::mt19937 random(3);
        FillRandomly(*surface, random);
        agent->SetSmoothingMode(SmoothingMode::AntiAlias);
        agent->SetCompositingMode(CompositingMode::SourceOver);
        const Color color = MakeColor(90, 10, 200, 30);
        agent->Clear(color);
        const std::uint32_t stored =
            format == PixelFormat::PremultipliedArgb ? Premultiply(color) : color;
        EXPECT_EQ(Bytes(*surface), std::vector<std::uint32_t>(9 * 7, stored));
        agent->Clear(0);
        EXPECT_EQ(Bytes(*surface), std::vector<std::uint32_t>(9 * 7, 0u));
    }
}

TEST(DrawAgentTest, OnePixelEllipseAtWholeCoordinatesCoversPartOfOnePixel) {
    auto surface = MakeSurface(5, 5, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(surface.get());
    agent->SetSmoothingMode(SmoothingMode::AntiAlias);
    agent->FillEllipseI(MakeColor(255, 255, 255, 255), 2, 2, 1, 1);
    const int alpha = AlphaOf(surface->GetPixel(2, 2));
    EXPECT_GT(alpha, 0);
    EXPECT_LT(alpha, 255);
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
    std::uniform_real_distribution<float> position(5, 20);
    std::uniform_real_distribution<float> size(0.5f, 75);
    for (int trial = 0; trial < 40; ++trial) {
        agent->Clear(0);
        const float x = position(random);
        const float y = position(random);
        const float w = size(random);
        const float h = size(random);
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
        EXPECT_NEAR(total, area, 0.5 / 255 * touched + 1e-9) << w << " x " << h;
    }
}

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

class EllipseTest : public ::testing::TestWithParam<EllipseCase> {};

TEST_P(EllipseTest, MatchesTheReferenceOnEveryFormatAndMode) {
    const EllipseCase& c = GetParam();
    std::mt19937 random(17);
    const Color color = MakeColor(170, 30, 140, 250);
    for (const PixelFormat format : {PixelFormat::PremultipliedArgb, PixelFormat::Argb}) {
        for (const bool smooth : {true, false}) {
            for (const bool empty : {true, false}) {
                auto surface = MakeSurface(64, 48, format);
                if (!empty) {
                    FillRandomly(*surface, random);
                }
                const auto expected =
                    ExpectedEllipse(*surface, color, c.x, c.y, c.width, c.height, smooth);
                auto agent = DrawAgent::Create(surface.get());
                agent->SetSmoothingMode(smooth ? SmoothingMode::AntiAlias : SmoothingMode::Default);
                agent->FillEllipse(color, c.x, c.y, c.width, c.height);
                EXPECT_TRUE(SurfaceMatches(*surface, expected, 1.0))
                    << (format == PixelFormat::Argb ? "straight" : "premultiplied")
                    << (smooth ? ", anti-aliased" : ", sampled") << (empty ? ", empty" : ", busy");
                EXPECT_EQ(agent->LastStatus(), DrawStatus::Ok);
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
        const float h = dab % 4 == 0 ? w * flatness(random) : dab % 4 == 1 ? w : size(random);
        const float x = position(random) - w / 2;
        const float y = position(random) - h / 2;
        const Color color = static_cast<Color>(random());
        const auto expected = ExpectedEllipse(*surface, color, x, y, w, h, true);
        agent->FillEllipse(color, x, y, w, h);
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
        floatAgent->SetSmoothingMode(mode);
        wholeAgent->SetSmoothingMode(mode);
        floatAgent->FillEllipse(MakeColor(120, 1, 2, 3), 3, 4, 25, 17);
        wholeAgent->FillEllipseI(MakeColor(120, 1, 2, 3), 3, 4, 25, 17);
        EXPECT_EQ(Bytes(*floating), Bytes(*whole));
    }
}

struct BadEllipse {
    const char* name;
    float x;
    float y;
    float width;
    float height;
    DrawStatus status;
};

class BadEllipseTest : public ::testing::TestWithParam<BadEllipse> {};

TEST_P(BadEllipseTest, PaintsNothing) {
    const BadEllipse& c = GetParam();
    auto surface = MakeSurface(20, 20, PixelFormat::PremultipliedArgb);
    std::mt19937 random(29);
    FillRandomly(*surface, random);
    const auto before = Bytes(*surface);
    auto agent = DrawAgent::Create(surface.get());
    for (const SmoothingMode mode : {SmoothingMode::AntiAlias, SmoothingMode::Default}) {
        agent->SetSmoothingMode(mode);
        agent->FillEllipse(MakeColor(255, 9, 9, 9), c.x, c.y, c.width, c.height);
        EXPECT_EQ(Bytes(*surface), before);
        EXPECT_EQ(agent->LastStatus(), c.status);
    }
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, BadEllipseTest,
    ::testing::Values(BadEllipse{"ZeroWidth", 5, 5, 0, 10, DrawStatus::Ok},
                      BadEllipse{"ZeroHeight", 5, 5, 10, 0, DrawStatus::Ok},
                      BadEllipse{"NegativeWidth", 5, 5, -4, 10, DrawStatus::InvalidParameter},
                      BadEllipse{"NegativeHeight", 5, 5, 4, -1, DrawStatus::InvalidParameter},
                      BadEllipse{"WhollyLeft", -50, 5, 30, 10, DrawStatus::Ok},
                      BadEllipse{"WhollyBelow", 5, 20, 10, 10, DrawStatus::Ok},
                      BadEllipse{"FarAway", 1e30f, -1e30f, 5, 5, DrawStatus::Ok},
                      BadEllipse{"NanPosition", kNan, 5, 5, 5, DrawStatus::InvalidParameter},
                      BadEllipse{"NanSize", 5, 5, kNan, 5, DrawStatus::InvalidParameter},
                      BadEllipse{"InfiniteSize", 5, 5, kInfinity, 5, DrawStatus::InvalidParameter},
                      BadEllipse{"InfinitePosition", -kInfinity, 5, 5, 5,
                                 DrawStatus::InvalidParameter}),
    CaseName());

TEST(DrawAgentTest, TransparentColourChangesNothingUnderSourceOver) {
    auto surface = MakeSurface(16, 16, PixelFormat::PremultipliedArgb);
    std::mt19937 random(31);
    FillRandomly(*surface, random);
    const auto before = Bytes(*surface);
    auto agent = DrawAgent::Create(surface.get());
    agent->SetSmoothingMode(SmoothingMode::AntiAlias);
    agent->FillEllipse(MakeColor(0, 255, 255, 255), 1.5f, 2.5f, 11, 9);
    agent->FillRectangleI(MakeColor(0, 255, 0, 0), 0, 0, 16, 16);
    EXPECT_EQ(Bytes(*surface), before);
}

TEST(DrawAgentTest, HugeEllipsesStayWithinTheSurface) {
    // An ellipse far larger than the surface: every pixel inside, nothing read or written
    // outside (the sanitizer build watches the latter).
    auto surface = MakeSurface(33, 17, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(surface.get());
    agent->SetSmoothingMode(SmoothingMode::AntiAlias);
    agent->FillEllipse(MakeColor(255, 1, 2, 3), -3e7f, -3e7f, 6e7f, 6e7f);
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
        std::vector<ReferencePixel> expected = ReferencePixels(*surface);
        const Color color = MakeColor(60, 250, 20, 120);
        const double x = 4.3;
        const double y = 6.8;
        const double w = 19.5;
        const double h = 14.1;
        for (int j = 0; j < 30; ++j) {
            for (int i = 0; i < 30; ++i) {
                ReferencePixel& pixel = expected[static_cast<std::size_t>(j) * 30 + i];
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

TEST(DrawAgentTest, FillRectangleBlendsOrCopiesWholePixels) {
    for (const PixelFormat format : {PixelFormat::PremultipliedArgb, PixelFormat::Argb}) {
        for (const CompositingMode mode :
             {CompositingMode::SourceOver, CompositingMode::SourceCopy}) {
            auto surface = MakeSurface(12, 10, format);
            std::mt19937 random(41);
            FillRandomly(*surface, random);
            std::vector<ReferencePixel> expected = ReferencePixels(*surface);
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
            agent->FillRectangleI(color, 1, 1, -2, 3);
            EXPECT_EQ(agent->LastStatus(), DrawStatus::InvalidParameter);
        }
    }
}

// How many times each pixel was painted, read off a surface that started transparent and took
// an opaque-free colour: alpha a after n coats of alpha 128 is 255 (1 - (1/2)^n).
int Coats(Color pixel) {
    const int alpha = AlphaOf(pixel);
    return alpha == 0 ? 0 : alpha <= 129 ? 1 : alpha <= 192 ? 2 : 3;
}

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
        otherAgent->DrawRectangle(MakeColor(128, 0, 0, 0), 2, 3, 6, 4);
        EXPECT_EQ(Bytes(*other), Bytes(*surface));
    }
}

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
    agent->DrawRectangleI(MakeColor(128, 0, 0, 0), 1, 1, -1, 3);
    EXPECT_EQ(agent->LastStatus(), DrawStatus::InvalidParameter);
}

TEST(DrawAgentTest, PageBorderOutlineLiesJustOutsideThePage) {
    // The view's border: (offset - 1, offset - 1, width + 2, height + 2) around the page.
    auto window = MakeSurface(20, 16, PixelFormat::Argb);
    auto agent = DrawAgent::Create(window.get());
    agent->SetCompositingMode(CompositingMode::SourceCopy);
    agent->Clear(MakeColor(255, 128, 128, 128));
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
            total += AlphaOf(surface->ScanLine(y)[x]) / 255.0;
        }
    }
    // The band between (w + 1) x (h + 1) and (w - 1) x (h - 1).
    const double area = 21.25 * 12.5 - 19.25 * 10.5;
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

TEST_P(LineTest, CoversBothEndsAndOnePixelPerStep) {
    const LineCase& c = GetParam();
    auto surface = MakeSurface(16, 12, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(surface.get());
    agent->DrawLineI(MakeColor(128, 0, 0, 0), c.x1, c.y1, c.x2, c.y2);
    const int run = c.x2 - c.x1;
    const int rise = c.y2 - c.y1;
    const bool shallow = std::abs(run) >= std::abs(rise);
    const int steps = std::max(std::abs(run), std::abs(rise));
    int painted = 0;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int coats = Coats(surface->GetPixel(x, y));
            EXPECT_LE(coats, 1) << x << "," << y;
            painted += coats;
            if (coats == 1 && steps > 0) {
                // Across the longer axis the pixel lies within half a pixel of the line.
                const double t = shallow ? static_cast<double>(x - c.x1) / run
                                         : static_cast<double>(y - c.y1) / rise;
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

// An image with every kind of pixel, in the given format.
std::unique_ptr<Surface> RandomImage(int width, int height, PixelFormat format, unsigned seed) {
    auto image = MakeSurface(width, height, format);
    std::mt19937 random(seed);
    FillRandomly(*image, random);
    return image;
}

// The expected target after drawing the image's source rectangle 1:1 at (x, y).
std::vector<ReferencePixel> ExpectedImage(const Surface& target, const Surface& image, int x, int y,
                                          const Rect& source, CompositingMode mode) {
    std::vector<ReferencePixel> pixels = ReferencePixels(target);
    for (int j = 0; j < target.Height(); ++j) {
        for (int i = 0; i < target.Width(); ++i) {
            const int sx = i - x + source.x;
            const int sy = j - y + source.y;
            const bool inSource =
                sx >= source.x && sx < source.Right() && sy >= source.y && sy < source.Bottom();
            const bool inImage = sx >= 0 && sx < image.Width() && sy >= 0 && sy < image.Height();
            if (!inSource || !inImage) {
                continue;
            }
            const ReferencePixel s = ReferenceFromStored(image.ScanLine(sy)[sx], image.Format());
            ReferencePixel& pixel = pixels[static_cast<std::size_t>(j) * target.Width() + i];
            pixel = mode == CompositingMode::SourceOver ? ReferenceOver(pixel, s, 1) : s;
        }
    }
    return pixels;
}

struct ImageCase {
    const char* name;
    int x;
    int y;
    Rect source;
};

// A 20 x 14 image onto a 24 x 18 target.
const ImageCase kImageCases[] = {
    {"Whole", 2, 3, {0, 0, 20, 14}},
    {"Part", 5, 1, {3, 4, 9, 6}},
    {"ClippedLeftAndTop", -6, -4, {0, 0, 20, 14}},
    {"ClippedRightAndBottom", 15, 12, {0, 0, 20, 14}},
    {"SourcePartlyOutsideTheImage", 1, 1, {-3, 10, 8, 9}},
    {"WhollyOffTheTarget", 30, 2, {0, 0, 20, 14}},
};

class ImageDrawTest : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageDrawTest, MatchesTheReferenceForEveryPairOfFormats) {
    const ImageCase& c = GetParam();
    for (const PixelFormat imageFormat : {PixelFormat::PremultipliedArgb, PixelFormat::Argb}) {
        for (const PixelFormat targetFormat : {PixelFormat::PremultipliedArgb, PixelFormat::Argb}) {
            for (const CompositingMode mode :
                 {CompositingMode::SourceOver, CompositingMode::SourceCopy}) {
                const auto image = RandomImage(20, 14, imageFormat, 43);
                auto target = RandomImage(24, 18, targetFormat, 47);
                const auto expected = ExpectedImage(*target, *image, c.x, c.y, c.source, mode);
                auto agent = DrawAgent::Create(target.get());
                agent->SetCompositingMode(mode);
                agent->DrawImagePointRect(*image, c.x, c.y, c.source);
                EXPECT_TRUE(SurfaceMatches(*target, expected, 1.0))
                    << (imageFormat == PixelFormat::Argb ? "straight" : "premultiplied") << " onto "
                    << (targetFormat == PixelFormat::Argb ? "straight" : "premultiplied")
                    << (mode == CompositingMode::SourceOver ? ", source-over" : ", source-copy");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageDrawTest, ::testing::ValuesIn(kImageCases), CaseName());

TEST(DrawAgentTest, SourceCopyOfTheSameFormatCopiesTheBytes) {
    for (const PixelFormat format : {PixelFormat::PremultipliedArgb, PixelFormat::Argb}) {
        const auto image = RandomImage(13, 9, format, 53);
        auto target = RandomImage(13, 9, format, 59);
        auto agent = DrawAgent::Create(target.get());
        agent->SetCompositingMode(CompositingMode::SourceCopy);
        agent->DrawImage(*image, 0, 0);
        EXPECT_EQ(Bytes(*target), Bytes(*image));
    }
}

TEST(DrawAgentTest, FlattenedExportOverWhiteMatchesTheReference) {
    // Layers (premultiplied) drawn from the back onto a straight image cleared white.
    auto flat = MakeSurface(16, 12, PixelFormat::Argb);
    auto agent = DrawAgent::Create(flat.get());
    agent->Clear(MakeColor(255, 255, 255, 255));
    std::vector<ReferencePixel> expected = ReferencePixels(*flat);
    for (unsigned layer = 0; layer < 3; ++layer) {
        const auto picture = RandomImage(16, 12, PixelFormat::PremultipliedArgb, 61 + layer);
        expected =
            ExpectedImage(*flat, *picture, 0, 0, Rect{0, 0, 16, 12}, CompositingMode::SourceOver);
        agent->DrawImage(*picture, 0, 0);
        ASSERT_TRUE(SurfaceMatches(*flat, expected, 1.0)) << "layer " << layer;
    }
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(AlphaOf(flat->GetPixel(x, y)), 255);
        }
    }
}

TEST(DrawAgentTest, ScaledDrawAtOneToOneEqualsTheUnscaledDraw) {
    for (const CompositingMode mode : {CompositingMode::SourceOver, CompositingMode::SourceCopy}) {
        const auto image = RandomImage(20, 14, PixelFormat::PremultipliedArgb, 67);
        auto unscaled = RandomImage(24, 18, PixelFormat::PremultipliedArgb, 71);
        auto scaled = RandomImage(24, 18, PixelFormat::PremultipliedArgb, 71);
        auto scaledFloat = RandomImage(24, 18, PixelFormat::PremultipliedArgb, 71);
        auto unscaledAgent = DrawAgent::Create(unscaled.get());
        auto scaledAgent = DrawAgent::Create(scaled.get());
        auto floatAgent = DrawAgent::Create(scaledFloat.get());
        for (DrawAgent* agent : {unscaledAgent.get(), scaledAgent.get(), floatAgent.get()}) {
            agent->SetCompositingMode(mode);
        }
        unscaledAgent->DrawImagePointRect(*image, 3, -2, Rect{2, 1, 15, 12});
        scaledAgent->DrawImageRectRect(*image, Rect{3, -2, 15, 12}, Rect{2, 1, 15, 12});
        floatAgent->DrawImageRectRect(*image, RectF{3, -2, 15, 12}, RectF{2, 1, 15, 12});
        EXPECT_EQ(Bytes(*scaled), Bytes(*unscaled));
        EXPECT_EQ(Bytes(*scaledFloat), Bytes(*unscaled));
    }
}

// The expected target after a scaled draw: each pixel whose centre lies in the destination
// samples the source at its centre mapped back, between the centres of the source rectangle's
// outer pixels, bilinearly.
std::vector<ReferencePixel> ExpectedScaled(const Surface& target, const Surface& image,
                                           const RectF& destination, const RectF& source,
                                           CompositingMode mode) {
    const auto sample = [](double position, double destinationOrigin, double destinationSize,
                           double sourceOrigin, double sourceSize, int size, int* first,
                           int* second, double* fraction) {
        double at = sourceOrigin +
                    (position + 0.5 - destinationOrigin) * sourceSize / destinationSize - 0.5;
        at = std::min(std::max(at, sourceOrigin), sourceOrigin + sourceSize - 1);
        at = std::min(std::max(at, 0.0), size - 1.0);
        *first = static_cast<int>(std::floor(at));
        *second = std::min(*first + 1, size - 1);
        *fraction = at - *first;
    };
    std::vector<ReferencePixel> pixels = ReferencePixels(target);
    for (int j = 0; j < target.Height(); ++j) {
        for (int i = 0; i < target.Width(); ++i) {
            const bool inside =
                i + 0.5 >= destination.x && i + 0.5 < destination.x + destination.width &&
                j + 0.5 >= destination.y && j + 0.5 < destination.y + destination.height;
            if (!inside) {
                continue;
            }
            int x0 = 0;
            int x1 = 0;
            int y0 = 0;
            int y1 = 0;
            double fx = 0;
            double fy = 0;
            sample(i, destination.x, destination.width, source.x, source.width, image.Width(), &x0,
                   &x1, &fx);
            sample(j, destination.y, destination.height, source.y, source.height, image.Height(),
                   &y0, &y1, &fy);
            const auto at = [&](int x, int y) {
                return ReferenceFromStored(image.ScanLine(y)[x], image.Format());
            };
            const ReferencePixel s =
                ReferenceBilinear(at(x0, y0), at(x1, y0), at(x0, y1), at(x1, y1), fx, fy);
            ReferencePixel& pixel = pixels[static_cast<std::size_t>(j) * target.Width() + i];
            pixel = mode == CompositingMode::SourceOver ? ReferenceOver(pixel, s, 1) : s;
        }
    }
    return pixels;
}

struct ScaleCase {
    const char* name;
    RectF destination;
    RectF source;
};

// A 16 x 12 image onto a 40 x 30 target.
const ScaleCase kScaleCases[] = {
    {"TwiceTheSize", {2, 3, 32, 24}, {0, 0, 16, 12}},
    {"ZoomedPart", {-5, -3, 36, 30}, {4, 2, 9, 7.5f}},
    {"HalfTheSize", {1, 1, 8, 6}, {0, 0, 16, 12}},
    {"OddRatios", {3.4f, 2.2f, 29.3f, 17.9f}, {1.5f, 0.25f, 13, 11.5f}},
    {"StretchedOneWay", {0, 0, 40, 5}, {0, 3, 16, 6}},
    {"OnePixelBlownUp", {10, 10, 12, 12}, {7, 5, 1, 1}},
    {"SourceBeyondTheImage", {0, 0, 30, 30}, {-4, -4, 24, 24}},
};

class ScaledDrawTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaledDrawTest, IsBilinearOnPremultipliedValues) {
    const ScaleCase& c = GetParam();
    for (const PixelFormat imageFormat : {PixelFormat::PremultipliedArgb, PixelFormat::Argb}) {
        for (const PixelFormat targetFormat : {PixelFormat::PremultipliedArgb, PixelFormat::Argb}) {
            for (const CompositingMode mode :
                 {CompositingMode::SourceCopy, CompositingMode::SourceOver}) {
                const auto image = RandomImage(16, 12, imageFormat, 73);
                auto target = RandomImage(40, 30, targetFormat, 79);
                const auto expected =
                    ExpectedScaled(*target, *image, c.destination, c.source, mode);
                auto agent = DrawAgent::Create(target.get());
                agent->SetCompositingMode(mode);
                agent->DrawImageRectRect(*image, c.destination, c.source);
                EXPECT_TRUE(SurfaceMatches(*target, expected, 1.0))
                    << (imageFormat == PixelFormat::Argb ? "straight" : "premultiplied") << " onto "
                    << (targetFormat == PixelFormat::Argb ? "straight" : "premultiplied")
                    << (mode == CompositingMode::SourceOver ? ", source-over" : ", source-copy");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaledDrawTest, ::testing::ValuesIn(kScaleCases), CaseName());

TEST(DrawAgentTest, ScaledDrawDoesNotReachOutsideTheSourceRectangle) {
    // The source rectangle's surroundings are opaque red; none of it may bleed in at the edges.
    auto image = MakeSurface(12, 12, PixelFormat::PremultipliedArgb);
    auto imageAgent = DrawAgent::Create(image.get());
    imageAgent->Clear(MakeColor(255, 255, 0, 0));
    imageAgent->SetCompositingMode(CompositingMode::SourceCopy);
    imageAgent->FillRectangleI(MakeColor(255, 0, 0, 255), 3, 4, 5, 4);
    auto target = MakeSurface(50, 40, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(target.get());
    agent->DrawImageRectRect(*image, Rect{0, 0, 50, 40}, Rect{3, 4, 5, 4});
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 50; ++x) {
            ASSERT_EQ(target->GetPixel(x, y), MakeColor(255, 0, 0, 255)) << x << "," << y;
        }
    }
}

TEST(DrawAgentTest, BadImageRectanglesPaintNothing) {
    const auto image = RandomImage(8, 8, PixelFormat::PremultipliedArgb, 83);
    auto target = RandomImage(10, 10, PixelFormat::PremultipliedArgb, 89);
    const auto before = Bytes(*target);
    auto agent = DrawAgent::Create(target.get());
    agent->DrawImageRectRect(*image, Rect{0, 0, 5, 5}, Rect{20, 20, 4, 4});
    agent->DrawImageRectRect(*image, Rect{0, 0, 0, 5}, Rect{0, 0, 4, 4});
    agent->DrawImagePointRect(*image, 0, 0, Rect{0, 0, 0, 0});
    EXPECT_EQ(agent->LastStatus(), DrawStatus::Ok);
    agent->DrawImageRectRect(*image, Rect{0, 0, -5, 5}, Rect{0, 0, 4, 4});
    EXPECT_EQ(agent->LastStatus(), DrawStatus::InvalidParameter);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    agent->DrawImageRectRect(*image, RectF{nan, 0, 5, 5}, RectF{0, 0, 4, 4});
    agent->DrawImageRectRect(*image, RectF{0, 0, 5, 5}, RectF{0, 0, 4, -1});
    agent->DrawImagePointRect(*image, 1, 1, Rect{0, 0, -2, 2});
    agent->DrawImage(*target, 2, 2);
    EXPECT_EQ(Bytes(*target), before);
}

TEST(DrawAgentTest, PremultipliedChannelsNeverExceedAlpha) {
    auto surface = MakeSurface(48, 40, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(surface.get());
    std::mt19937 random(97);
    std::uniform_real_distribution<float> position(-10, 50);
    std::uniform_real_distribution<float> size(0.2f, 40);
    const auto image = RandomImage(20, 20, PixelFormat::PremultipliedArgb, 101);
    const auto straightImage = RandomImage(20, 20, PixelFormat::Argb, 103);
    for (int step = 0; step < 300; ++step) {
        agent->SetSmoothingMode(step % 3 == 0 ? SmoothingMode::Default : SmoothingMode::AntiAlias);
        agent->SetCompositingMode(step % 7 == 0 ? CompositingMode::SourceCopy
                                                : CompositingMode::SourceOver);
        const Color color = static_cast<Color>(random());
        switch (step % 5) {
            case 0:
            case 1:
                agent->FillEllipse(color, position(random), position(random), size(random),
                                   size(random));
                break;
            case 2:
                agent->DrawImage(step % 2 ? *image : *straightImage,
                                 static_cast<int>(position(random)),
                                 static_cast<int>(position(random)));
                break;
            case 3:
                agent->DrawImageRectRect(
                    *image, RectF{position(random), position(random), size(random), size(random)},
                    RectF{2.5f, 1, 13, 16});
                break;
            default:
                agent->DrawLineI(
                    color, static_cast<int>(position(random)), static_cast<int>(position(random)),
                    static_cast<int>(position(random)), static_cast<int>(position(random)));
                break;
        }
        for (int y = 0; y < surface->Height(); ++y) {
            for (int x = 0; x < surface->Width(); ++x) {
                const std::uint32_t p = surface->ScanLine(y)[x];
                const int alpha = AlphaOf(p);
                ASSERT_TRUE(RedOf(p) <= alpha && GreenOf(p) <= alpha && BlueOf(p) <= alpha)
                    << "step " << step << " pixel (" << x << ", " << y << ") 0x" << std::hex << p;
            }
        }
    }
}

// The same drawing, once per kernel set: every set must leave the same bytes.
std::vector<std::uint32_t> DrawWorkload(SimdLevel level) {
    EXPECT_TRUE(SelectSimdLevel(level));
    auto surface = MakeSurface(90, 70, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(surface.get());
    std::mt19937 random(107);
    FillRandomly(*surface, random);
    std::uniform_real_distribution<float> position(-20, 100);
    std::uniform_real_distribution<float> size(0.3f, 90);
    const auto image = RandomImage(31, 23, PixelFormat::PremultipliedArgb, 109);
    agent->SetSmoothingMode(SmoothingMode::AntiAlias);
    for (int step = 0; step < 160; ++step) {
        const Color color = static_cast<Color>(random());
        const float w = size(random);
        const float h = step % 3 == 0 ? w : size(random);
        agent->FillEllipse(color, position(random) - w / 2, position(random) - h / 2, w, h);
        if (step % 10 == 0) {
            agent->DrawImage(*image, static_cast<int>(position(random)),
                             static_cast<int>(position(random)));
            agent->DrawImageRectRect(
                *image, RectF{position(random), position(random), size(random), size(random)},
                RectF{1.5f, 2, 27, 19});
            agent->FillRectangleI(color, static_cast<int>(position(random)),
                                  static_cast<int>(position(random)), 37, 5);
        }
    }
    return Bytes(*surface);
}

TEST(DrawAgentTest, EveryKernelSetDrawsTheSameBytes) {
    const SimdLevelScope restore;
    const auto scalar = DrawWorkload(SimdLevel::Scalar);
    for (const SimdLevel level : SupportedLevels()) {
        EXPECT_EQ(DrawWorkload(level), scalar) << LevelName(level);
    }
}

// The kernels one by one, on random input of every length up to a few vectors, so that every
// tail and every whole-vector path runs.
class KernelTest : public ::testing::Test {
protected:
    template <typename Run>
    void ExpectSameForEveryLevel(Run run) {
        for (const SimdLevel level : SupportedLevels()) {
            ASSERT_TRUE(SelectSimdLevel(level));
            for (int n = 0; n <= 41; ++n) {
                std::mt19937 scalarRandom(static_cast<unsigned>(n) * 131 + 7);
                std::mt19937 levelRandom(static_cast<unsigned>(n) * 131 + 7);
                const std::string scalar = run(ScalarKernels(), n, scalarRandom);
                const std::string other = run(ActiveKernels(), n, levelRandom);
                ASSERT_EQ(scalar, other) << LevelName(level) << ", n = " << n;
            }
        }
    }

    template <typename T>
    static std::string Raw(const std::vector<T>& values) {
        return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    }

    static std::vector<std::uint32_t> Pixels(std::mt19937& random, int n) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(n) + 1);
        for (std::uint32_t& p : pixels) {
            p = RandomPixel(random, PixelFormat::PremultipliedArgb);
        }
        return pixels;
    }

    SimdLevelScope m_restore;
};

TEST_F(KernelTest, FillOver) {
    ExpectSameForEveryLevel([](const BlendKernels& k, int n, std::mt19937& random) {
        auto pixels = Pixels(random, n);
        const Color color = static_cast<Color>(random());
        k.fillOver(pixels.data(), n, MakeFillColor(color, static_cast<int>(random() % 256)));
        return Raw(pixels);
    });
}

TEST_F(KernelTest, MaskOver) {
    ExpectSameForEveryLevel([](const BlendKernels& k, int n, std::mt19937& random) {
        auto pixels = Pixels(random, n);
        std::vector<std::int16_t> weights(static_cast<std::size_t>(n) + 1);
        for (std::int16_t& w : weights) {
            const int kind = static_cast<int>(random() % 4);
            w = static_cast<std::int16_t>(kind == 0 ? 0 : kind == 1 ? 32767 : random() % 32768);
        }
        k.maskOver(pixels.data(), n, weights.data(), MakeMaskColor(static_cast<Color>(random())));
        return Raw(pixels);
    });
}

TEST_F(KernelTest, ImageOver) {
    ExpectSameForEveryLevel([](const BlendKernels& k, int n, std::mt19937& random) {
        auto pixels = Pixels(random, n);
        auto source = Pixels(random, n);
        // Runs of transparent and of opaque source pixels take the kernels' shortcuts.
        const int run = static_cast<int>(random() % 3);
        for (int i = 0; i < n && run > 0; ++i) {
            source[i] = run == 1 ? 0 : (source[i] | 0xFF000000u);
        }
        k.imageOver(pixels.data(), source.data(), n);
        return Raw(pixels);
    });
}

TEST_F(KernelTest, BilinearRow) {
    ExpectSameForEveryLevel([](const BlendKernels& k, int n, std::mt19937& random) {
        const auto row0 = Pixels(random, 20);
        const auto row1 = Pixels(random, 20);
        std::vector<std::int32_t> column0(static_cast<std::size_t>(n) + 1);
        std::vector<std::int32_t> column1(column0.size());
        std::vector<std::int16_t> weights(column0.size());
        for (std::size_t i = 0; i < column0.size(); ++i) {
            column0[i] = static_cast<std::int32_t>(random() % 20);
            column1[i] = std::min(column0[i] + 1, 19);
            weights[i] = static_cast<std::int16_t>(random() % 32768);
        }
        std::vector<std::uint32_t> out(column0.size());
        const BilinearRow row = {row0.data(),    row1.data(),    static_cast<int>(random() % 32768),
                                 column0.data(), column1.data(), weights.data()};
        k.bilinearRow(out.data(), n, row);
        return Raw(out);
    });
}

TEST_F(KernelTest, HalfDiscAreas) {
    ExpectSameForEveryLevel([](const BlendKernels& k, int n, std::mt19937& random) {
        std::vector<double> u(static_cast<std::size_t>(n) + 1);
        const double special[] = {-1, 1, 0, -0.0, 0.5, -0.5, 0.5000000001, -0.4999999999};
        for (std::size_t i = 0; i < u.size(); ++i) {
            u[i] = i % 3 == 0 ? special[random() % 8]
                              : std::uniform_real_distribution<double>(-1, 1)(random);
        }
        std::vector<double> area(u.size());
        k.halfDiscAreas(u.data(), area.data(), n);
        return Raw(area);
    });
}

TEST_F(KernelTest, HalfDiscAreaIsTheIntegralOfTheHalfChord) {
    for (int i = 0; i <= 2000; ++i) {
        const double u = -1 + i / 1000.0;
        const double exact =
            0.5 * (u * std::sqrt(std::max(0.0, 1 - u * u)) + std::asin(u)) + std::numbers::pi / 4;
        ASSERT_NEAR(HalfDiscAreaLeftOf(u), exact, 1e-14) << u;
    }
}

DiscChordLine RandomLine(std::mt19937& random) {
    DiscChordLine line;
    line.v = std::uniform_real_distribution<double>(-1, 1)(random);
    line.halfChord = std::sqrt((1 - line.v) * (1 + line.v));
    line.areaAtRight = HalfDiscAreaLeftOf(line.halfChord);
    line.areaAtLeft = std::numbers::pi / 2 - line.areaAtRight;
    line.capFactor = line.v > 0 ? 2 : 0;
    return line;
}

TEST_F(KernelTest, DiscAreasUpTo) {
    ExpectSameForEveryLevel([](const BlendKernels& k, int n, std::mt19937& random) {
        std::vector<double> u(static_cast<std::size_t>(n) + 1);
        std::vector<double> area(u.size());
        for (std::size_t i = 0; i < u.size(); ++i) {
            u[i] = std::uniform_real_distribution<double>(-1, 1)(random);
            area[i] = HalfDiscAreaLeftOf(u[i]);
        }
        std::vector<double> out(u.size());
        const DiscChordLine line = RandomLine(random);
        k.discAreasUpTo(u.data(), area.data(), n, line, out.data());
        return Raw(out);
    });
}

TEST_F(KernelTest, DiscAreaUpToIsTheAreaOfTheQuadrant) {
    // F(u, v) against a direct numerical integral of the disc left of u and above v.
    std::mt19937 random(113);
    for (int trial = 0; trial < 200; ++trial) {
        const DiscChordLine line = RandomLine(random);
        const double u = std::uniform_real_distribution<double>(-1, 1)(random);
        double integral = 0;
        constexpr int kSteps = 200000;
        for (int k = 0; k < kSteps; ++k) {
            const double s = -1 + (u + 1) * (k + 0.5) / kSteps;
            const double half = std::sqrt(1 - s * s);
            integral += std::max(0.0, std::min(line.v, half) + half);
        }
        integral *= (u + 1) / kSteps;
        ASSERT_NEAR(DiscAreaUpTo(u, HalfDiscAreaLeftOf(u), line), integral, 1e-6)
            << "u " << u << " v " << line.v;
    }
}

TEST_F(KernelTest, AreaWeights) {
    ExpectSameForEveryLevel([](const BlendKernels& k, int n, std::mt19937& random) {
        std::vector<double> above(static_cast<std::size_t>(n) + 1);
        std::vector<double> below(above.size());
        double a = 0;
        double b = 0;
        for (std::size_t i = 0; i < above.size(); ++i) {
            a += std::uniform_real_distribution<double>(0, 0.01)(random);
            b += std::uniform_real_distribution<double>(0, 0.02)(random);
            above[i] = a;
            below[i] = a + b;
        }
        std::vector<std::int16_t> out(above.size());
        k.areaWeights(above.data(), below.data(), n, 1e6, out.data());
        return Raw(out);
    });
}

TEST_F(KernelTest, BlendRows) {
    ExpectSameForEveryLevel([](const BlendKernels& k, int n, std::mt19937& random) {
        auto pixels = Pixels(random, 3 * n + 8);
        std::vector<std::int16_t> weights(static_cast<std::size_t>(n) + 8);
        for (std::int16_t& w : weights) {
            w = static_cast<std::int16_t>(random() % 32768);
        }
        const Color color = static_cast<Color>(random());
        // Mask, solid and tail ranges of n each, the tail overlapping the solid one by a pixel.
        const int tail = std::max(0, 2 * n - 1);
        const RowBlend row = {pixels.data(), weights.data(), weights.data() + 1, 0, n, n, 2 * n,
                              tail,          tail + n};
        k.blendRows(&row, 1, MakeFillColor(color, AlphaOf(color)), MakeMaskColor(color));
        return Raw(pixels);
    });
}

}  // namespace
}  // namespace tv
