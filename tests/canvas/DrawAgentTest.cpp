/*
 * Tests DrawAgent by drawing on small surfaces and reading the stored pixels back. Some tests
 * compare whole pictures byte for byte, against a known value, a snapshot or the scalar kernels'
 * result; another checks a rule on every pixel after every step. Random input comes from fixed
 * seeds, so a failing step can be run again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "DrawTestSupport.h"
#include "SimdLevelScope.h"
#include "raster/BlendKernels.h"
#include "raster/DrawAgent.h"
#include "raster/Surface.h"

namespace tv {
namespace {

TEST(DrawAgentTest, NeedsATarget) { EXPECT_EQ(DrawAgent::Create(nullptr), nullptr); }

TEST(DrawAgentTest, ClearSetsEveryPixelExactlyWhateverTheModes) {
    for (const PixelFormat format : {PixelFormat::PremultipliedArgb, PixelFormat::Argb}) {
        auto surface = MakeSurface(9, 7, format);
        auto agent = DrawAgent::Create(surface.get());
        std::mt19937 random(3);
        // Random content makes a pixel that Clear missed stand out from the expected colour.
        FillRandomly(*surface, random);
        agent->SetSmoothingMode(SmoothingMode::AntiAlias);
        agent->SetCompositingMode(CompositingMode::SourceOver);
        const Color color = MakeColor(90, 10, 200, 30);
        agent->Clear(color);
        // Only the premultiplied format scales the channels: 200 at alpha 90 is stored as about
        // 200 * 90 / 255, or 71, while Argb keeps 200.
        const std::uint32_t stored =
            format == PixelFormat::PremultipliedArgb ? Premultiply(color) : color;
        EXPECT_EQ(Bytes(*surface), std::vector<std::uint32_t>(9 * 7, stored));
        // Under the SourceOver mode set above, blending a transparent colour would leave the
        // picture as it was, so zeros here prove that Clear overwrites.
        agent->Clear(0);
        EXPECT_EQ(Bytes(*surface), std::vector<std::uint32_t>(9 * 7, 0u));
    }
}

TEST(DrawAgentTest, TransparentColourChangesNothingUnderSourceOver) {
    auto surface = MakeSurface(16, 16, PixelFormat::PremultipliedArgb);
    std::mt19937 random(31);
    FillRandomly(*surface, random);
    const auto before = Bytes(*surface);
    auto agent = DrawAgent::Create(surface.get());
    agent->SetSmoothingMode(SmoothingMode::AntiAlias);
    // The colour channels are full although alpha is 0, so a channel added without its alpha would
    // show. The fractional position gives the ellipse partly covered edge pixels as well.
    agent->FillEllipse(MakeColor(0, 255, 255, 255), 1.5f, 2.5f, 11, 9);
    agent->FillRectangleI(MakeColor(0, 255, 0, 0), 0, 0, 16, 16);
    EXPECT_EQ(Bytes(*surface), before);
}

// A premultiplied channel above its alpha stands for no real colour and can overflow in later
// blends. The surface is never cleared between steps, so rounding errors would pile up and each
// operation also runs on the output of the earlier ones.
TEST(DrawAgentTest, PremultipliedChannelsNeverExceedAlpha) {
    auto surface = MakeSurface(48, 40, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(surface.get());
    std::mt19937 random(97);
    std::uniform_real_distribution<float> position(-10, 50);
    std::uniform_real_distribution<float> size(0.2f, 40);
    const auto image = RandomImage(20, 20, PixelFormat::PremultipliedArgb, 101);
    const auto straightImage = RandomImage(20, 20, PixelFormat::Argb, 103);
    for (int step = 0; step < 300; ++step) {
        // The periods 3, 7 and 5 share no factor, so each pairing of smoothing, compositing and
        // shape comes round every 105 steps, at least twice in 300.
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
                // This case runs at steps 2, 7, 12 and so on, alternately even and odd, so the
                // straight and the premultiplied source take turns.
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
        // Scanning after each step, not once at the end, lets the message name the step that broke
        // the rule.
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
    // The level stays selected on return, so the caller has to restore it. EXPECT is used because
    // an ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(SelectSimdLevel(level));
    auto surface = MakeSurface(90, 70, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(surface.get());
    // The generator is seeded anew on each call, so every level gets the same background and the
    // same shapes.
    std::mt19937 random(107);
    FillRandomly(*surface, random);
    std::uniform_real_distribution<float> position(-20, 100);
    std::uniform_real_distribution<float> size(0.3f, 90);
    const auto image = RandomImage(31, 23, PixelFormat::PremultipliedArgb, 109);
    agent->SetSmoothingMode(SmoothingMode::AntiAlias);
    for (int step = 0; step < 160; ++step) {
        const Color color = static_cast<Color>(random());
        const float w = size(random);
        // Every third ellipse is a circle, so equal and unequal axes are both drawn.
        const float h = step % 3 == 0 ? w : size(random);
        // Centres range from -20 to 100 on a 90 by 70 surface, so clipping at the edges is part of
        // the comparison.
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
    // Held for the whole test, because each DrawWorkload call leaves its own level selected.
    const SimdLevelScope restore;
    const auto scalar = DrawWorkload(SimdLevel::Scalar);
    for (const SimdLevel level : SupportedLevels()) {
        EXPECT_EQ(DrawWorkload(level), scalar) << LevelName(level);
    }
}

}  // namespace
}  // namespace tv
