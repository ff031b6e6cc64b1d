/*
 * Checks that pictures written by ImageMagick load into a Canvas with the right page size, layers,
 * pixels and messages. The parameterised test writes a known raw picture, has ImageMagick convert
 * it to one format variant, then compares the loaded layer with ImageMagick's own decoding of the
 * same file. The remaining tests cover page size, files of several pages and a refused format.
 * Each test needs the convert program and is skipped without it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "FileTestSupport.h"
#include "canvas/Canvas.h"
#include "raster/Surface.h"
#include "support/FileBytes.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

constexpr Color kWhite = MakeColor(255, 255, 255, 255);
constexpr int kWidth = 23;
constexpr int kHeight = 19;
constexpr const char* kNoLayerCount = "Loading images without number of layer attribute.";

// A straight RGBA picture with every alpha from transparent to opaque and changing colours.
std::vector<unsigned char> SourcePixels() {
    std::vector<unsigned char> rgba;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Red and green rise with x and y without wrapping, reaching 11 * 22 = 242 and 13 * 18
            // = 234, so shifted, flipped or swapped pixels show up.
            rgba.push_back(static_cast<unsigned char>(11 * x));
            rgba.push_back(static_cast<unsigned char>(13 * y));
            rgba.push_back(static_cast<unsigned char>(255 - 7 * x - 3 * y));
            // Row 0 is fully transparent and row 1 fully opaque. Further down the sum can pass 255
            // and wraps in the cast: at (22, 18) it is 264 + 18 = 282, stored as 26.
            rgba.push_back(static_cast<unsigned char>(y == 0 ? 0 : y == 1 ? 255 : 12 * x + y));
        }
    }
    return rgba;
}

// One way of writing the source picture, with what loading it should tell and how closely it
// should match. The name also becomes part of the test's name, so it must be unique and hold only
// letters and digits.
struct ForeignCase {
    const char* name;
    // ImageMagick options that make the file from the source picture.
    const char* options;
    const char* file;
    // Messages the load tells.
    std::vector<std::string> messages;
    // Largest difference of a premultiplied channel from ImageMagick's own reading.
    int tolerance;
};

class ForeignFile : public ::testing::TestWithParam<ForeignCase> {};

// A file made by another program loads as one layer holding what that program reads from it.
TEST_P(ForeignFile, LoadsAsTheOtherProgramReadsIt) {
    if (!HasTool("convert")) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    const ForeignCase& param = GetParam();
    TempDir dir;
    const std::string raw = dir.File("source.rgba");
    WriteBytes(raw, SourcePixels());
    const std::string path = dir.File(param.file);
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    // Raw RGBA has no header, so the size and depth must be given ahead of the input. The tool's
    // messages are merged into standard output, which RunCommand reads and drops here.
    ASSERT_EQ(RunCommand("convert -size " + size + " -depth 8 rgba:" + Quote(raw) + " " +
                         param.options + " " + Quote(path) + " 2>&1"),
              0);
    // The reference is read back from the written file and not taken from SourcePixels, because
    // many variants change the pixels on purpose by dropping alpha, turning grey or compressing
    // with loss.
    const RgbaImage want = DecodeWithImageMagick(path, 0, kWidth, kHeight);
    // A failed decoding leaves the width at 0 and no pixels, so the test must stop here before At
    // indexes an empty buffer.
    ASSERT_EQ(want.width, kWidth);

    ScriptedPrompter prompter;
    Canvas canvas(prompter);
    // The canvas starts at 64 by 48, so the page size checks pass only if loading adopts the 23 by
    // 19 of the file.
    canvas.Init(64, 48, 8, 5);
    ASSERT_TRUE(canvas.LoadPage(path));
    EXPECT_EQ(prompter.Texts(), param.messages);
    ASSERT_EQ(canvas.GetLayerCount(), 1u);
    EXPECT_EQ(canvas.GetPageWidth(), static_cast<unsigned>(kWidth));
    EXPECT_EQ(canvas.GetPageHeight(), static_cast<unsigned>(kHeight));
    const Surface& picture = *canvas.GetLayer(0)->GetPicture();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Color got = picture.ScanLine(y)[x];
            // The layer holds premultiplied colours and ImageMagick gives straight ones, so the
            // reference is converted first. This also makes colour hidden under zero alpha
            // irrelevant, as in row 0 of the source.
            const Color expected = Premultiply(want.At(x, y));
            // The worst of the four channels counts: differences of 0, 1, 0 and 3 make 3, which
            // passes only where the tolerance is at least 3.
            const int difference = std::max({std::abs(AlphaOf(got) - AlphaOf(expected)),
                                             std::abs(RedOf(got) - RedOf(expected)),
                                             std::abs(GreenOf(got) - GreenOf(expected)),
                                             std::abs(BlueOf(got) - BlueOf(expected))});
            ASSERT_LE(difference, param.tolerance) << "at " << x << ", " << y << ": got 0x"
                                                   << std::hex << got << ", want 0x" << expected;
        }
    }
    EXPECT_EQ(canvas.GetLayer(0)->GetLabel()->ScanLine(0)[0], kWhite);
}

const std::vector<std::string> kTiffMessages = {kNoLayerCount};

// The premultiplied values of libtiff's RGBA reader and of premultiplying ImageMagick's straight
// values may differ by one; libtiff takes the high byte of 16-bit samples and colour maps where
// ImageMagick rounds, and 5- and 6-bit fields are widened by rounding here, by repeating their
// bits there. ImageMagick writes palette bitmaps run-length encoded.
INSTANTIATE_TEST_SUITE_P(
    Programs, ForeignFile,
    ::testing::Values(
        ForeignCase{"TiffTiled", "-define tiff:tile-geometry=16x16", "tiled.tif", kTiffMessages, 1},
        ForeignCase{"TiffPlanar", "-interlace plane", "planar.tif", kTiffMessages, 1},
        ForeignCase{"Tiff16Bit", "-depth 16", "deep.tif", kTiffMessages, 1},
        ForeignCase{"TiffGrey", "-alpha off -colorspace Gray", "grey.tif", kTiffMessages, 1},
        ForeignCase{"TiffRgbOnly", "-alpha off", "rgb.tif", kTiffMessages, 0},
        ForeignCase{"TiffLzw", "-compress lzw", "lzw.tif", kTiffMessages, 0},
        ForeignCase{"TiffAssociatedAlpha", "-define tiff:alpha=associated", "assoc.tif",
                    kTiffMessages, 1},
        ForeignCase{"TiffJpeg", "-alpha off -compress jpeg", "jpeg.tif", kTiffMessages, 3},
        ForeignCase{"TiffPalette", "-alpha off -type Palette", "palette.tif", kTiffMessages, 1},
        ForeignCase{"Png", "", "picture.png", {}, 0},
        ForeignCase{"PngPalette", "-alpha off -type Palette", "palette.png", {}, 0},
        ForeignCase{"PngGrey", "-alpha off -colorspace Gray", "grey.png", {}, 0},
        ForeignCase{"Png16Bit", "-depth 16", "deep.png", {}, 1},
        ForeignCase{"PngInterlaced", "-interlace PNG", "interlaced.png", {}, 0},
        ForeignCase{"Jpeg", "-alpha off", "picture.jpg", {}, 2},
        ForeignCase{"JpegGrey", "-alpha off -colorspace Gray", "grey.jpg", {}, 2},
        ForeignCase{"JpegProgressive", "-alpha off -interlace JPEG", "progressive.jpg", {}, 2},
        ForeignCase{"Bmp24Bit", "-alpha off", "bmp3:picture.bmp", {}, 0},
        ForeignCase{"BmpWithAlpha", "", "bmp:alpha.bmp", {}, 1},
        ForeignCase{"Bmp8BitPalette", "-alpha off -type Palette", "bmp3:palette.bmp", {}, 0},
        ForeignCase{"Bmp16Bit", "-alpha off -define bmp:subtype=RGB565", "bmp:rgb565.bmp", {}, 1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ForeignFileTest, PngOf800By600GivesAPageOfThatSize) {
    if (!HasTool("convert")) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    TempDir dir;
    const std::string path = dir.File("big.png");
    ASSERT_EQ(RunCommand("convert -size 800x600 gradient:red-blue " + Quote(path)), 0);
    ScriptedPrompter prompter;
    Canvas canvas(prompter);
    // The canvas starts larger than the picture in both directions, so loading has to shrink the
    // page to 800 by 600.
    canvas.Init(1024, 1024, 8, 5);
    ASSERT_TRUE(canvas.LoadPage(path));
    EXPECT_TRUE(prompter.Texts().empty());
    ASSERT_EQ(canvas.GetLayerCount(), 1u);
    EXPECT_EQ(canvas.GetPageWidth(), 800u);
    EXPECT_EQ(canvas.GetPageHeight(), 600u);
    EXPECT_EQ(canvas.GetLayer(0)->GetPicture()->Width(), 800);
    EXPECT_EQ(RedOf(canvas.GetLayer(0)->GetPicture()->ScanLine(0)[0]), 255);
    // The gradient runs from red at the top to blue at the bottom, so checking the first and last
    // rows also catches a picture loaded upside down.
    EXPECT_EQ(BlueOf(canvas.GetLayer(0)->GetPicture()->ScanLine(599)[0]), 255);
}

TEST(ForeignFileTest, TiffOfFourPagesWithoutTagGivesFourLayers) {
    if (!HasTool("convert")) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    TempDir dir;
    const std::string path = dir.File("four.tif");
    // ImageMagick writes a list of images to one TIFF as successive pages, here four of the same
    // size in the order given.
    ASSERT_EQ(RunCommand("convert -size 8x6 xc:red xc:lime xc:blue xc:white " + Quote(path)), 0);
    ScriptedPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(64, 48, 8, 5);
    ASSERT_TRUE(canvas.LoadPage(path));
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{kNoLayerCount});
    ASSERT_EQ(canvas.GetLayerCount(), 4u);
    // Lime is the full green of 255; the colour named green would be darker. The array follows the
    // order of the pages, so it also fixes the order of the layers.
    const Color colours[] = {MakeColor(255, 255, 0, 0), MakeColor(255, 0, 255, 0),
                             MakeColor(255, 0, 0, 255), kWhite};
    for (int i = 0; i < 4; ++i) {
        // The last pixel of an 8 by 6 page is checked, which a picture filled only in part would
        // miss.
        EXPECT_EQ(canvas.GetLayer(i)->GetPicture()->ScanLine(5)[7], colours[i]) << i;
        EXPECT_EQ(canvas.GetLayer(i)->GetLabel()->ScanLine(0)[0], kWhite) << i;
    }
}

// Pages of other sizes than the first are drawn at the top-left: a larger one is clipped, a
// smaller one leaves the rest transparent.
TEST(ForeignFileTest, PagesOfOtherSizesAreClippedOrPadded) {
    if (!HasTool("convert")) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    TempDir dir;
    const std::string path = dir.File("sizes.tif");
    // Each -size applies to the image after it, so the pages are 10 by 8, 30 by 20 and 4 by 3.
    ASSERT_EQ(RunCommand("convert -size 10x8 xc:red -size 30x20 xc:lime -size 4x3 xc:blue " +
                         Quote(path)),
              0);
    ScriptedPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(64, 48, 8, 5);
    ASSERT_TRUE(canvas.LoadPage(path));
    ASSERT_EQ(canvas.GetLayerCount(), 3u);
    // The first page alone sets the page size; the larger second one must not widen it.
    EXPECT_EQ(canvas.GetPageWidth(), 10u);
    EXPECT_EQ(canvas.GetPageHeight(), 8u);
    const Surface& large = *canvas.GetLayer(1)->GetPicture();
    const Surface& small = *canvas.GetLayer(2)->GetPicture();
    EXPECT_EQ(large.Width(), 10);
    // This is the bottom-right pixel of the page, inside the 30 by 20 image, so the clipped layer
    // is covered right to its corner.
    EXPECT_EQ(large.ScanLine(7)[9], MakeColor(255, 0, 255, 0));
    // The small image ends at (3, 2). The next pixel to the right and the first of the row below
    // must be 0, which is transparent.
    EXPECT_EQ(small.ScanLine(2)[3], MakeColor(255, 0, 0, 255));
    EXPECT_EQ(small.ScanLine(2)[4], 0u);
    EXPECT_EQ(small.ScanLine(3)[0], 0u);
}

TEST(ForeignFileTest, GifIsRefusedWithOneEmptyLayer) {
    if (!HasTool("convert")) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    TempDir dir;
    const std::string path = dir.File("picture.gif");
    ASSERT_EQ(RunCommand("convert -size 8x6 xc:red " + Quote(path)), 0);
    ScriptedPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(64, 48, 8, 5);
    // The load must report failure and still leave a usable canvas: one transparent layer at the
    // 64 pixel width set by Init, not the 8 of the refused picture.
    EXPECT_FALSE(canvas.LoadPage(path));
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Unable to open file"});
    ASSERT_EQ(canvas.GetLayerCount(), 1u);
    EXPECT_EQ(canvas.GetPageWidth(), 64u);
    EXPECT_EQ(canvas.GetLayer(0)->GetPicture()->ScanLine(0)[0], 0u);
}

}  // namespace
}  // namespace tv
