/*
 * Holds PageComposer::ComposeArea to two references: the same layers drawn one after another by
 * DrawAgent over a white fill, which must match bit for bit, and source-over worked out in real
 * numbers, which must match within rounding. The tests make random premultiplied pictures, compose
 * an area of them and pass the result to ExpectComposed together with the value expected outside
 * that area. The suite runs once per LevelCase; the selected SIMD level stays in force between
 * calls, so SetUp picks it and TearDown puts the best one back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "raster/BlendKernels.h"
#include "raster/DrawAgent.h"
#include "raster/Surface.h"
#include "view/core/PageComposer.h"

namespace tv {
namespace {

// Premultiplied pixels of every sort a layer holds: empty, opaque, and partly covered, with the
// colour channels never above alpha.
std::unique_ptr<Surface> RandomPicture(int width, int height, std::mt19937& random) {
    auto surface = Surface::Create(width, height, PixelFormat::PremultipliedArgb);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Kind 0 is empty and kind 1 opaque; 2 and 3 both take a random alpha, so about half
            // the pixels are partly covered.
            const int k = kind(random);
            const int alpha = k == 0 ? 0 : k == 1 ? 255 : byte(random);
            // Scaling by alpha keeps the premultiplied rule: byte 200 at alpha 128 gives 25600 /
            // 255 = 100, and byte 255 gives alpha itself.
            auto channel = [&] { return alpha == 0 ? 0 : byte(random) * alpha / 255; };
            // The operands of | may be evaluated in any order, so one seed can give other colours
            // under another compiler. No test minds, since the references are worked out from the
            // same pictures.
            surface->ScanLine(y)[x] = static_cast<std::uint32_t>(alpha) << 24 |
                                      static_cast<std::uint32_t>(channel()) << 16 |
                                      static_cast<std::uint32_t>(channel()) << 8 |
                                      static_cast<std::uint32_t>(channel());
        }
    }
    return surface;
}

// Source-over of premultiplied pixels in real numbers.
double OverChannel(double destination, double source, double sourceAlpha) {
    // For example, source 100 at alpha 128 over 255 gives 100 + 255 * (127 / 255) = 227.
    return source + destination * (1.0 - sourceAlpha / 255.0);
}

// Counts from the lowest byte: 0 is blue, 1 green, 2 red and 3 alpha.
int Channel(std::uint32_t pixel, int c) { return static_cast<int>((pixel >> (8 * c)) & 0xFF); }

struct LevelCase {
    const char* label;
    SimdLevel level;
};

class PageComposerTest : public ::testing::TestWithParam<LevelCase> {
protected:
    void SetUp() override {
        // The skip leaves the test body out, but gtest still calls TearDown, so the best level is
        // back for the next test either way.
        if (!SelectSimdLevel(GetParam().level)) {
            GTEST_SKIP() << "this processor lacks " << GetParam().label;
        }
    }
    void TearDown() override { SelectSimdLevel(BestSimdLevel()); }

    // Checks the area of out against three separate draws of the raster core over white and
    // against real-number compositing; outside the area out must keep its old pixels.
    void ExpectComposed(const Surface& out, const Surface& behind, const Surface* active,
                        const Surface& front, const Rect& area, std::uint32_t untouched) {
        auto drawn = Surface::Create(out.Width(), out.Height(), PixelFormat::PremultipliedArgb);
        auto agent = DrawAgent::Create(drawn.get());
        // Only the area is made white; the rest of drawn is never compared.
        agent->FillRectangleI(MakeColor(255, 255, 255, 255), area.x, area.y, area.width,
                              area.height);
        // The target point equals the source corner, so every layer lands on its own coordinates
        // without a shift.
        agent->DrawImagePointRect(behind, area.x, area.y, area);
        if (active != nullptr) {
            agent->DrawImagePointRect(*active, area.x, area.y, area);
        }
        agent->DrawImagePointRect(front, area.x, area.y, area);
        for (int y = 0; y < out.Height(); ++y) {
            for (int x = 0; x < out.Width(); ++x) {
                const std::uint32_t got = out.ScanLine(y)[x];
                const bool inside =
                    x >= area.x && x < area.Right() && y >= area.y && y < area.Bottom();
                if (!inside) {
                    ASSERT_EQ(got, untouched) << "outside the area at " << x << ", " << y;
                    continue;
                }
                // Exact equality: the single pass has to round just as the separate draws do at
                // this SIMD level.
                ASSERT_EQ(got, drawn->ScanLine(y)[x]) << "at " << x << ", " << y;
                const bool hasActive =
                    active != nullptr && x < active->Width() && y < active->Height();
                // Bottom to top. Where the active picture is missing or does not reach, 0 stands
                // in for it, and blending 0 at alpha 0 leaves the value as it was.
                const std::uint32_t layers[3] = {behind.ScanLine(y)[x],
                                                 hasActive ? active->ScanLine(y)[x] : 0u,
                                                 front.ScanLine(y)[x]};
                for (int c = 0; c < 4; ++c) {
                    // White has 255 in all four channels, so the alpha channel runs through the
                    // same formula and stays 255. The tolerance of 1.5 leaves room for rounding to
                    // whole bytes after each blend.
                    double want = 255.0;
                    for (std::uint32_t layer : layers) {
                        want = OverChannel(want, Channel(layer, c), Channel(layer, 3));
                    }
                    ASSERT_NEAR(Channel(got, c), want, 1.5)
                        << "channel " << c << " at " << x << ", " << y;
                }
                ASSERT_EQ(Channel(got, 3), 255) << "the composed page is opaque";
            }
        }
    }
};

TEST_P(PageComposerTest, OnePassEqualsThreeDrawsOverWhite) {
    std::mt19937 random(20260301);
    // SSE2 and AVX2 registers hold four and eight pixels; 37 is a multiple of neither, so rows
    // leave a remainder. The areas add an odd start and a single pixel.
    const int width = 37;
    const int height = 11;
    auto behind = RandomPicture(width, height, random);
    auto active = RandomPicture(width, height, random);
    auto front = RandomPicture(width, height, random);
    constexpr std::uint32_t kMarker = 0x12345678;
    auto out = Surface::Create(width, height, PixelFormat::PremultipliedArgb);
    for (const Rect& area : {Rect{0, 0, width, height}, Rect{3, 2, 29, 7}, Rect{5, 5, 1, 1}}) {
        // Refilled for each area, or the pixels composed in the round before would fail the check
        // outside the smaller area.
        for (int y = 0; y < height; ++y) {
            std::fill_n(out->ScanLine(y), width, kMarker);
        }
        PageComposer::ComposeArea(*out, *behind, active.get(), *front, area);
        ExpectComposed(*out, *behind, active.get(), *front, area, kMarker);
    }
}

TEST_P(PageComposerTest, HiddenActiveLayerLeavesTheCachesAlone) {
    std::mt19937 random(7);
    auto behind = RandomPicture(24, 6, random);
    auto front = RandomPicture(24, 6, random);
    auto out = Surface::Create(24, 6, PixelFormat::PremultipliedArgb);
    PageComposer::ComposeArea(*out, *behind, nullptr, *front, Rect{0, 0, 24, 6});
    // The 0 expected outside an area relies on a new surface starting out zeroed.
    ExpectComposed(*out, *behind, nullptr, *front, Rect{0, 0, 24, 6}, 0);
}

TEST_P(PageComposerTest, ASmallerActivePictureContributesWhereItReaches) {
    std::mt19937 random(99);
    auto behind = RandomPicture(30, 9, random);
    auto active = RandomPicture(13, 4, random);
    auto front = RandomPicture(30, 9, random);
    auto out = Surface::Create(30, 9, PixelFormat::PremultipliedArgb);
    // The active picture is 13 by 4, so three layers meet only in columns 2 to 12 and rows 1 to 3;
    // elsewhere in the area just the two caches count.
    PageComposer::ComposeArea(*out, *behind, active.get(), *front, Rect{2, 1, 28, 8});
    ExpectComposed(*out, *behind, active.get(), *front, Rect{2, 1, 28, 8}, 0);
}

TEST_P(PageComposerTest, AreasOutsideThePageAreCut) {
    std::mt19937 random(5);
    auto behind = RandomPicture(16, 8, random);
    auto front = RandomPicture(16, 8, random);
    auto out = Surface::Create(16, 8, PixelFormat::PremultipliedArgb);
    // Columns 10 to 49 are cut at 16 and rows -3 to 2 at 0, which leaves the 6 by 3 area checked
    // next.
    PageComposer::ComposeArea(*out, *behind, nullptr, *front, Rect{10, -3, 40, 6});
    ExpectComposed(*out, *behind, nullptr, *front, Rect{10, 0, 6, 3}, 0);
    // A negative width is an empty area: nothing may be written, so the earlier result must still
    // stand.
    PageComposer::ComposeArea(*out, *behind, nullptr, *front, Rect{20, 0, -4, 8});
    ExpectComposed(*out, *behind, nullptr, *front, Rect{10, 0, 6, 3}, 0);
}

const LevelCase kLevels[] = {
    {"Scalar", SimdLevel::Scalar},
    {"Sse2", SimdLevel::Sse2},
    {"Avx2", SimdLevel::Avx2},
};

INSTANTIATE_TEST_SUITE_P(Kernels, PageComposerTest, ::testing::ValuesIn(kLevels),
                         [](const auto& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace tv
