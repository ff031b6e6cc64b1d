/*
 * Checks how DrawAgent draws one surface onto another, unscaled and scaled. Two reference
 * functions walk over the target, map each pixel back to the image and blend or replace it; they
 * must run before the agent draws, because the agent changes the target in place. Parameterized
 * suites compare the results for each pairing of pixel formats and both compositing modes. The
 * single tests cover exact copies, layers drawn over white, the agreement of scaled and unscaled
 * draws, the limits of the source rectangle, and calls that must paint nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "DrawTestSupport.h"
#include "raster/DrawAgent.h"
#include "raster/Surface.h"
#include "support/CaseName.h"
#include "support/ImageCompare.h"
#include "support/ReferenceRaster.h"

namespace tv {
namespace {

// The expected target after drawing the image's source rectangle 1:1 at (x, y).
std::vector<ReferencePixel> ExpectedImage(const Surface& target, const Surface& image, int x, int y,
                                          const Rect& source, CompositingMode mode) {
    // Starts from the old target, so pixels the image doesn't reach keep their value.
    std::vector<ReferencePixel> pixels = ReferencePixels(target);
    for (int j = 0; j < target.Height(); ++j) {
        for (int i = 0; i < target.Width(); ++i) {
            // Maps a target pixel back to the image. With x = 5 and source.x = 3, target column 5
            // reads image column 3.
            const int sx = i - x + source.x;
            const int sy = j - y + source.y;
            const bool inSource =
                sx >= source.x && sx < source.Right() && sy >= source.y && sy < source.Bottom();
            const bool inImage = sx >= 0 && sx < image.Width() && sy >= 0 && sy < image.Height();
            // The source rectangle may reach beyond the image, and those parts paint nothing. With
            // source columns -3 to 4 drawn at x = 1, target columns 1 to 3 stay as they are and
            // columns 4 to 8 receive image columns 0 to 4.
            if (!inSource || !inImage) {
                continue;
            }
            const ReferencePixel s = ReferenceFromStored(image.ScanLine(sy)[sx], image.Format());
            ReferencePixel& pixel = pixels[static_cast<std::size_t>(j) * target.Width() + i];
            // Copying replaces the pixel even where the image is transparent. The coverage is 1
            // because an unscaled draw covers whole pixels.
            pixel = mode == CompositingMode::SourceOver ? ReferenceOver(pixel, s, 1) : s;
        }
    }
    return pixels;
}

// The target point is where the corner of the source rectangle lands, not the corner of the image.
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
                // Both pictures are made again from the same seeds for each combination, so no
                // draw sees the result of an earlier one.
                const auto image = RandomImage(20, 14, imageFormat, 43);
                auto target = RandomImage(24, 18, targetFormat, 47);
                // Needs the target as it was before the draw, since source-over mixes with the old
                // pixels.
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
        // The two seeds differ, so the target doesn't already equal the image and a draw that did
        // nothing would fail.
        const auto image = RandomImage(13, 9, format, 53);
        auto target = RandomImage(13, 9, format, 59);
        auto agent = DrawAgent::Create(target.get());
        agent->SetCompositingMode(CompositingMode::SourceCopy);
        agent->DrawImage(*image, 0, 0);
        // Equal bytes rule out a detour through the other format. At alpha 1 a premultiplied
        // channel can hold only 0 or 1, so a straight colour would not survive the round trip.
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
        // Takes the flat image as it stands after the previous layers, so rounding doesn't add up
        // from layer to layer.
        expected =
            ExpectedImage(*flat, *picture, 0, 0, Rect{0, 0, 16, 12}, CompositingMode::SourceOver);
        agent->DrawImage(*picture, 0, 0);
        ASSERT_TRUE(SurfaceMatches(*flat, expected, 1.0)) << "layer " << layer;
    }
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Source-over on an opaque pixel must leave it opaque: a layer alpha of 100 adds to
            // the remaining 155 and gives 255 again.
            EXPECT_EQ(AlphaOf(flat->GetPixel(x, y)), 255);
        }
    }
}

TEST(DrawAgentTest, ScaledDrawAtOneToOneEqualsTheUnscaledDraw) {
    for (const CompositingMode mode : {CompositingMode::SourceOver, CompositingMode::SourceCopy}) {
        const auto image = RandomImage(20, 14, PixelFormat::PremultipliedArgb, 67);
        // The three targets share one seed and so start with equal bytes, which the comparisons at
        // the end depend on.
        auto unscaled = RandomImage(24, 18, PixelFormat::PremultipliedArgb, 71);
        auto scaled = RandomImage(24, 18, PixelFormat::PremultipliedArgb, 71);
        auto scaledFloat = RandomImage(24, 18, PixelFormat::PremultipliedArgb, 71);
        auto unscaledAgent = DrawAgent::Create(unscaled.get());
        auto scaledAgent = DrawAgent::Create(scaled.get());
        auto floatAgent = DrawAgent::Create(scaledFloat.get());
        for (DrawAgent* agent : {unscaledAgent.get(), scaledAgent.get(), floatAgent.get()}) {
            agent->SetCompositingMode(mode);
        }
        // The target row -2 also puts clipping at the top into the comparison: the first two rows
        // of the source rectangle fall outside.
        unscaledAgent->DrawImagePointRect(*image, 3, -2, Rect{2, 1, 15, 12});
        scaledAgent->DrawImageRectRect(*image, Rect{3, -2, 15, 12}, Rect{2, 1, 15, 12});
        floatAgent->DrawImageRectRect(*image, RectF{3, -2, 15, 12}, RectF{2, 1, 15, 12});
        // At equal sizes each target centre maps exactly onto a source centre. The fraction
        // between neighbours is 0, so filtering must return the pixel unchanged and the bytes can
        // be compared without tolerance.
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
    // Handles one axis: it finds the two neighbouring source pixels and how far the sample lies
    // from the first towards the second.
    const auto sample = [](double position, double destinationOrigin, double destinationSize,
                           double sourceOrigin, double sourceSize, int size, int* first,
                           int* second, double* fraction) {
        // Works from centre to centre, hence the two halves. With 16 pixels drawn 32 wide from
        // column 2, column 3 gives 1.5 * 16 / 32 - 0.5 = 0.25, a quarter of the way from pixel 0
        // to pixel 1. Column 2 gives -0.25, which the next step raises to 0.
        double at = sourceOrigin +
                    (position + 0.5 - destinationOrigin) * sourceSize / destinationSize - 0.5;
        // Keeps the sample between the centres of the rectangle's outer pixels, so with whole
        // coordinates no pixel beside the rectangle is mixed in. For a source one pixel wide both
        // limits are equal, and that pixel fills the destination.
        at = std::min(std::max(at, sourceOrigin), sourceOrigin + sourceSize - 1);
        // A second limit for rectangles that reach beyond the image: its edge pixel is repeated
        // there, whereas the unscaled reference paints nothing. At the last pixel both neighbours
        // are the same and the fraction is 0.
        at = std::min(std::max(at, 0.0), size - 1.0);
        *first = static_cast<int>(std::floor(at));
        *second = std::min(*first + 1, size - 1);
        *fraction = at - *first;
    };
    std::vector<ReferencePixel> pixels = ReferencePixels(target);
    for (int j = 0; j < target.Height(); ++j) {
        for (int i = 0; i < target.Width(); ++i) {
            // The left and top edges are included, the right and bottom ones are not, so two
            // destinations that touch never share a pixel. From 3.4 to 32.7 the columns 3 to 32
            // are painted, as their centres run from 3.5 to 32.5.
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
            // Converts each stored word before mixing, so the interpolation runs on one kind of
            // value whatever the format of the image.
            const auto at = [&](int x, int y) {
                return ReferenceFromStored(image.ScanLine(y)[x], image.Format());
            };
            const ReferencePixel s =
                ReferenceBilinear(at(x0, y0), at(x1, y0), at(x0, y1), at(x1, y1), fx, fy);
            ReferencePixel& pixel = pixels[static_cast<std::size_t>(j) * target.Width() + i];
            // A destination edge that cuts through a pixel gives no partial coverage; the pixel is
            // painted fully or not at all.
            pixel = mode == CompositingMode::SourceOver ? ReferenceOver(pixel, s, 1) : s;
        }
    }
    return pixels;
}

// Both rectangles may have fractional coordinates. The destination may reach beyond the target,
// and the source beyond the image.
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
                // Computed before the agent exists, while the target still holds its random start
                // values.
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
    // The blue block fills columns 3 to 7 and rows 4 to 7, exactly the source rectangle drawn
    // below.
    imageAgent->FillRectangleI(MakeColor(255, 0, 0, 255), 3, 4, 5, 4);
    auto target = MakeSurface(50, 40, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(target.get());
    // Enlarges ten times both ways. Target column 0 maps to 3 + 0.05 - 0.5 = 2.55, so without the
    // limit at column 3 it would take 45 percent of the red column 2.
    agent->DrawImageRectRect(*image, Rect{0, 0, 50, 40}, Rect{3, 4, 5, 4});
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 50; ++x) {
            // All samples are the same opaque blue, so even the outermost pixels must match
            // exactly.
            ASSERT_EQ(target->GetPixel(x, y), MakeColor(255, 0, 0, 255)) << x << "," << y;
        }
    }
}

TEST(DrawAgentTest, BadImageRectanglesPaintNothing) {
    const auto image = RandomImage(8, 8, PixelFormat::PremultipliedArgb, 83);
    auto target = RandomImage(10, 10, PixelFormat::PremultipliedArgb, 89);
    const auto before = Bytes(*target);
    auto agent = DrawAgent::Create(target.get());
    // This source lies wholly outside the 8 x 8 image, so there is no edge pixel to repeat as
    // there is for a rectangle that partly overlaps it.
    agent->DrawImageRectRect(*image, Rect{0, 0, 5, 5}, Rect{20, 20, 4, 4});
    // The scale is the source size divided by the destination size, so a zero width has to be
    // turned away before the division.
    agent->DrawImageRectRect(*image, Rect{0, 0, 0, 5}, Rect{0, 0, 4, 4});
    agent->DrawImagePointRect(*image, 0, 0, Rect{0, 0, 0, 0});
    agent->DrawImageRectRect(*image, Rect{0, 0, -5, 5}, Rect{0, 0, 4, 4});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN fails every ordered comparison, so checking for sizes of zero or less would not stop it.
    agent->DrawImageRectRect(*image, RectF{nan, 0, 5, 5}, RectF{0, 0, 4, 4});
    agent->DrawImageRectRect(*image, RectF{0, 0, 5, 5}, RectF{0, 0, 4, -1});
    agent->DrawImagePointRect(*image, 1, 1, Rect{0, 0, -2, 2});
    // Drawing a surface onto itself must be refused as well: with an offset, the draw could read
    // pixels it had already painted.
    agent->DrawImage(*target, 2, 2);
    // One comparison at the end covers all eight calls, so a failure doesn't say which of them
    // painted.
    EXPECT_EQ(Bytes(*target), before);
}

}  // namespace
}  // namespace tv
