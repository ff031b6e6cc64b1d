// A fresh picture is zeroed memory that the system backs only where it is written, so a page
// that is mostly empty costs what it holds: drawing a decoded band, empty but for a short stroke,
// onto it with source-over backs only the memory pages under the stroke, whatever the band's
// format and the blend kernels in use.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "DrawTestSupport.h"
#include "SimdLevelScope.h"
#include "raster/BlendKernels.h"
#include "raster/DrawAgent.h"
#include "raster/Surface.h"
#include "support/ResidentPages.h"

namespace tv {
namespace {

TEST(UnbackedPictureTest, ADecodedBandBacksOnlyThePagesUnderItsContent) {
    // Rows of 16 KiB, four memory pages each, and a width that is no multiple of any kernel's
    // group of pixels.
    constexpr int kWidth = 4093;
    constexpr int kHeight = 256;
    constexpr Color kInk = MakeColor(200, 10, 20, 30);
    const SimdLevelScope restore;
    for (const SimdLevel level : SupportedLevels()) {
        ASSERT_TRUE(SelectSimdLevel(level));
        for (const PixelFormat format : {PixelFormat::Argb, PixelFormat::PremultipliedArgb}) {
            const auto band = MakeSurface(kWidth, kHeight, format);
            for (int row = 100; row < 110; ++row) {
                std::fill_n(band->ScanLine(row) + 2000, 30,
                            format == PixelFormat::Argb ? kInk : 0xC8080F18u);
            }
            const auto picture = MakeSurface(kWidth, kHeight, PixelFormat::PremultipliedArgb);
            ASSERT_EQ(ResidentPages(*picture), 0) << "the fresh picture is backed already";
            DrawAgent::Create(picture.get())->DrawImage(*band, 0, 0);
            const int resident = ResidentPages(*picture);
            // Ten rows, the stroke within at most two pages of each.
            EXPECT_GT(resident, 0) << LevelName(level);
            EXPECT_LE(resident, 20)
                << LevelName(level)
                << (format == PixelFormat::Argb ? " straight" : " premultiplied");
            EXPECT_EQ(AlphaOf(picture->GetPixel(2000, 100)), 200);
        }
    }
}

}  // namespace
}  // namespace tv
