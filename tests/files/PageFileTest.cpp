/*
 * Saves pages of known pixels through one canvas and checks the files by loading them into another
 * and, where the tools are installed, by reading them with tiffinfo and ImageMagick. Layered files
 * must give back pictures and labels exactly; flat files are held against the flattened page,
 * which is itself checked against a plain formula. Canvases are built on a scripted prompter that
 * collects messages, so tests can demand silence or one certain text. Files go into a temporary
 * folder, whose listing also shows anything a save left behind.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "FileTestSupport.h"
#include "canvas/Canvas.h"
#include "canvas/FlatExporter.h"
#include "raster/Surface.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

constexpr Color kWhite = MakeColor(255, 255, 255, 255);

// A page whose layers hold random premultiplied pixels (alpha extremes included) and random
// opaque labels with a handwritten stroke, the second layer hidden.
class Page {
public:
    // Pictures take the even steps from the seed and labels the odd ones, so no two surfaces of a
    // page share a seed: seed 7 with three layers uses 7 to 12. A label exchanged with a picture
    // or with another layer's label therefore shows in a comparison.
    Page(int width, int height, int layers, std::uint32_t seed) : canvas(prompter) {
        canvas.Init(static_cast<unsigned>(width), static_cast<unsigned>(height), 8, 5);
        for (int i = 0; i < layers; ++i) {
            EXPECT_TRUE(canvas.AddLayer());
            FillPremultiplied(*canvas.GetLayer(i)->GetPicture(), seed + 2 * i);
            FillOpaque(*canvas.GetLayer(i)->GetLabel(), seed + 2 * i + 1);
            canvas.GetLabelAgent(i)->FillEllipse(MakeColor(255, 10, 20, 30), 20, 10, 60, 30);
        }
        if (layers > 1) {
            canvas.GetLayer(1)->SetVisible(false);
        }
    }

    // Declared before the canvas because the canvas is constructed with it: members are built in
    // this order and destroyed in reverse, so the prompter also outlives the canvas.
    ScriptedPrompter prompter;
    Canvas canvas;
};

// A canvas to load into, as the document leaves it before an open.
class Target {
public:
    // The size differs from that of the pages loaded into it, so a load that kept the old page
    // size would fail the size checks.
    Target() : canvas(prompter) { canvas.Init(64, 48, 8, 5); }

    ScriptedPrompter prompter;
    Canvas canvas;
};

// Compares pixels through CompareRaw, whose empty result means no difference. The layer count is
// asserted first because the loop indexes both canvases up to the wanted count. A failed assertion
// leaves only this helper, not the test that called it.
void ExpectSameLayers(const Canvas& got, const Canvas& want) {
    ASSERT_EQ(got.GetLayerCount(), want.GetLayerCount());
    EXPECT_EQ(got.GetPageWidth(), want.GetPageWidth());
    EXPECT_EQ(got.GetPageHeight(), want.GetPageHeight());
    for (int i = 0; i < static_cast<int>(want.GetLayerCount()); ++i) {
        EXPECT_EQ(CompareRaw(*got.GetLayer(i)->GetPicture(), *want.GetLayer(i)->GetPicture()), "")
            << "picture of layer " << i;
        EXPECT_EQ(CompareRaw(*got.GetLayer(i)->GetLabel(), *want.GetLayer(i)->GetLabel()), "")
            << "label of layer " << i;
        // Not compared with the wanted layer: Page hides its second layer, and a loaded layer is
        // expected to be visible whatever its state was when saved.
        EXPECT_TRUE(got.GetLayer(i)->IsVisible()) << i;
    }
}

struct RoundTripCase {
    const char* name;
    int width;
    int height;
    int layers;
};

// The sizes are chosen around the strip layout: 129 rows at 63 a strip make strips of 63, 63 and 3
// rows, so a short last strip is covered too.
class LayeredRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(LayeredRoundTrip, LoadsBackTheSameLayersAndLabels) {
    const RoundTripCase& param = GetParam();
    TempDir dir;
    Page page(param.width, param.height, param.layers, 7);
    const std::string path = dir.File("page.tif");
    ASSERT_TRUE(page.canvas.SavePage(path, SaveFormat::Layered));
    EXPECT_TRUE(page.prompter.Texts().empty());

    Target target;
    ASSERT_TRUE(target.canvas.LoadPage(path));
    EXPECT_TRUE(target.prompter.Texts().empty());
    // The load replaces the layers, so a composite made before it must count as out of date.
    EXPECT_TRUE(target.canvas.IsCompositeStale());
    ExpectSameLayers(target.canvas, page.canvas);
    // The page must be the only entry, so a temporary file left by the save fails here.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"page.tif"});
}

// Rows of 1031 pixels make strips of 63 rows; rows of 70000 pixels are wider than a strip.
INSTANTIATE_TEST_SUITE_P(Sizes, LayeredRoundTrip,
                         ::testing::Values(RoundTripCase{"OnePixel", 1, 1, 1},
                                           RoundTripCase{"ThreeOddLayers", 37, 23, 3},
                                           RoundTripCase{"SeveralStrips", 1031, 129, 2},
                                           RoundTripCase{"RowWiderThanAStrip", 70000, 2, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(LayeredFileTest, ResaveReplacesTheFileAndKeepsItsPermissions) {
    TempDir dir;
    const std::string path = dir.File("page.tif");
    Page first(20, 10, 1, 1);
    ASSERT_TRUE(first.canvas.SavePage(path, SaveFormat::Layered));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    // Differs from the first page in size, layer count and seed, so anything kept from the old
    // file would fail the comparison below.
    Page second(30, 15, 2, 2);
    ASSERT_TRUE(second.canvas.SavePage(path, SaveFormat::Layered));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    Target target;
    ASSERT_TRUE(target.canvas.LoadPage(path));
    ExpectSameLayers(target.canvas, second.canvas);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"page.tif"});
}

// tiffinfo prints one block per directory; the layer count tag must be in the first only.
TEST(LayeredFileTest, TiffinfoListsTwoPagesPerLayerAndTheTagOnTheFirst) {
    if (!HasTool("tiffinfo")) {
        GTEST_SKIP() << "tiffinfo is not installed";
    }
    TempDir dir;
    Page page(33, 17, 3, 3);
    const std::string path = dir.File("page.tif");
    ASSERT_TRUE(page.canvas.SavePage(path, SaveFormat::Layered));
    std::string info;
    // The error stream is merged into the output, so a failing run shows its reason in the
    // assertion's message.
    ASSERT_EQ(RunCommand("tiffinfo " + Quote(path) + " 2>&1", &info), 0) << info;
    std::vector<std::string> directories;
    std::istringstream lines(info);
    // Splits the output at the directory headings. Each heading opens an empty entry that collects
    // the lines after it; lines before the first heading, such as warnings, belong to no page and
    // are dropped.
    for (std::string line; std::getline(lines, line);) {
        if (line.find("TIFF Directory at offset") != std::string::npos) {
            directories.emplace_back();
        } else if (!directories.empty()) {
            directories.back() += line + "\n";
        }
    }
    ASSERT_EQ(directories.size(), 6u) << info;
    for (std::size_t i = 0; i < directories.size(); ++i) {
        const std::string& text = directories[i];
        // Compares two truth values, so it fails both when the first directory lacks the tag and
        // when a later one has it.
        EXPECT_EQ(text.find("Tag 1825: 3") != std::string::npos, i == 0) << i << "\n" << text;
        // The pictures of all layers come first, then all labels: with three layers, directories 0
        // to 2 are 33 wide and 3 to 5 are 180 wide.
        EXPECT_NE(text.find("Image Width: " + std::string(i < 3 ? "33" : "180")), std::string::npos)
            << text;
        EXPECT_NE(text.find("Extra Samples: 1<unassoc-alpha>"), std::string::npos) << text;
        EXPECT_NE(text.find("Compression Scheme: AdobeDeflate"), std::string::npos) << text;
        EXPECT_NE(text.find("Planar Configuration: single image plane"), std::string::npos) << text;
        EXPECT_EQ(text.find("Tile"), std::string::npos) << text;
    }
}

// ImageMagick, reading each page on its own, sees the straight colours and alpha of every
// layer and label.
TEST(LayeredFileTest, ImageMagickReadsEveryPageWithItsColoursAndAlpha) {
    if (!HasTool("convert")) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    TempDir dir;
    Page page(29, 13, 2, 11);
    const std::string path = dir.File("page.tif");
    ASSERT_TRUE(page.canvas.SavePage(path, SaveFormat::Layered));
    for (int p = 0; p < 4; ++p) {
        // Pages 0 and 1 are the pictures of layers 0 and 1, pages 2 and 3 their labels, so the
        // remainder gives the layer and the half of the file gives the kind.
        const Layer& layer = *page.canvas.GetLayer(p % 2);
        const Surface& surface = p < 2 ? *layer.GetPicture() : *layer.GetLabel();
        const RgbaImage image = DecodeWithImageMagick(path, p, surface.Width(), surface.Height());
        // Asserted before the pixels are read, since an image of another width cannot be indexed
        // by this surface's coordinates.
        ASSERT_EQ(image.width, surface.Width()) << "page " << p;
        for (int y = 0; y < surface.Height(); ++y) {
            for (int x = 0; x < surface.Width(); ++x) {
                // The file holds straight colours while the surface is premultiplied, so the
                // surface's pixel is converted before the exact comparison.
                ASSERT_EQ(image.At(x, y), Unpremultiply(surface.ScanLine(y)[x]))
                    << "page " << p << " at " << x << ", " << y;
            }
        }
    }
}

// Straight to premultiplied and back loses nothing for a valid premultiplied pixel.
TEST(LayeredFileTest, EveryPremultipliedValueSurvivesTheStraightForm) {
    TempDir dir;
    Page page(256, 256, 1, 0);
    Surface& picture = *page.canvas.GetLayer(0)->GetPicture();
    // The row is the alpha and the column the channel value, so the red channel runs through every
    // value from 0 to its alpha. The minimum keeps each pixel valid, as no premultiplied channel
    // may exceed its alpha. At alpha 100, column 30 gives 30, 70 and 15, while column 200 is held
    // to 100 and gives 100, 0 and 50.
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int value = 0; value < 256; ++value) {
            const int channel = std::min(value, alpha);
            picture.ScanLine(alpha)[value] =
                MakeColor(alpha, channel, alpha - channel, channel / 2);
        }
    }
    const std::string path = dir.File("all.tif");
    ASSERT_TRUE(page.canvas.SavePage(path, SaveFormat::Layered));
    Target target;
    ASSERT_TRUE(target.canvas.LoadPage(path));
    EXPECT_EQ(CompareRaw(*target.canvas.GetLayer(0)->GetPicture(), picture), "");
}

// Over white from the back layer to the front, each step rounded, as the plain formula says.
std::unique_ptr<Surface> ReferenceFlatten(const Canvas& canvas) {
    auto image = Surface::Create(static_cast<int>(canvas.GetPageWidth()),
                                 static_cast<int>(canvas.GetPageHeight()), PixelFormat::Argb);
    for (int y = 0; y < image->Height(); ++y) {
        for (int x = 0; x < image->Width(); ++x) {
            double rgb[3] = {255, 255, 255};
            // Layer 0 is the front, so the walk starts at the highest index. Visibility is not
            // consulted: the layer that Page hides is part of the expected picture.
            for (int i = static_cast<int>(canvas.GetLayerCount()) - 1; i >= 0; --i) {
                const Color p = canvas.GetLayer(i)->GetPicture()->ScanLine(y)[x];
                const double keep = 1.0 - AlphaOf(p) / 255.0;
                const int source[3] = {RedOf(p), GreenOf(p), BlueOf(p)};
                for (int c = 0; c < 3; ++c) {
                    // The source is already premultiplied and is added unscaled; only what lies
                    // below is weakened. Red 64 at alpha 128 over white gives 64 + 255 * (1 -
                    // 128/255) = 191.
                    rgb[c] = std::round(source[c] + rgb[c] * keep);
                }
            }
            image->ScanLine(y)[x] = MakeColor(255, static_cast<int>(rgb[0]),
                                              static_cast<int>(rgb[1]), static_cast<int>(rgb[2]));
        }
    }
    return image;
}

// One figure for the whole pixel: a limit on it bounds alpha and each colour channel at once.
int LargestChannelDifference(Color a, Color b) {
    return std::max({std::abs(AlphaOf(a) - AlphaOf(b)), std::abs(RedOf(a) - RedOf(b)),
                     std::abs(GreenOf(a) - GreenOf(b)), std::abs(BlueOf(a) - BlueOf(b))});
}

TEST(FlatExportTest, FlattenComposesEveryLayerOverWhite) {
    Page page(41, 27, 3, 5);
    const auto flat = FlatExporter::Flatten(page.canvas);
    const auto reference = ReferenceFlatten(page.canvas);
    ASSERT_TRUE(flat);
    for (int y = 0; y < flat->Height(); ++y) {
        for (int x = 0; x < flat->Width(); ++x) {
            // One step of difference is allowed because the reference computes in floating point
            // and an exact match of every rounding is not demanded.
            ASSERT_LE(LargestChannelDifference(flat->ScanLine(y)[x], reference->ScanLine(y)[x]), 1)
                << x << ", " << y;
        }
    }
}

TEST(FlatExportTest, TransparentPageExportsWhite) {
    TempDir dir;
    // Made with no layers, so that the one added next is not filled with random pixels and stays
    // as a new layer is.
    Page page(12, 9, 0, 0);
    ASSERT_TRUE(page.canvas.AddLayer());
    const std::string path = dir.File("white.png");
    ASSERT_TRUE(page.canvas.SavePage(path, SaveFormat::FlatPng));
    Target target;
    ASSERT_TRUE(target.canvas.LoadPage(path));
    const Surface& picture = *target.canvas.GetLayer(0)->GetPicture();
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            ASSERT_EQ(picture.ScanLine(y)[x], kWhite);
        }
    }
}

struct FlatCase {
    const char* name;
    SaveFormat format;
    const char* file;
    // Largest channel difference allowed: lossless formats must match exactly.
    int tolerance;
};

class FlatExport : public ::testing::TestWithParam<FlatCase> {};

// The saved file holds the flattened page, read back by this program as one layer with a white
// label and by ImageMagick as the same picture.
TEST_P(FlatExport, HoldsTheFlattenedPage) {
    const FlatCase& param = GetParam();
    TempDir dir;
    // Smooth content, so that the lossy format's error stays small and can be bounded.
    Page page(67, 45, 2, 9);
    for (int i = 0; i < 2; ++i) {
        Surface& picture = *page.canvas.GetLayer(i)->GetPicture();
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                // The front layer's alpha runs from 128 to 194 over the opaque back layer, so both
                // show in the result. The colours stay in range without clamping: 3 * 66 is 198
                // and 5 * 44 is 220. At x 10, y 4 the front pixel is alpha 138 with red 30, green
                // 20 and blue 200 before it is premultiplied.
                const int alpha = i == 0 ? 128 + x : 255;
                picture.ScanLine(y)[x] =
                    Premultiply(MakeColor(alpha, 3 * x, 5 * y, i == 0 ? 200 : 40));
            }
        }
    }
    // Serves as the expected picture here; FlattenComposesEveryLayerOverWhite holds the same
    // function to the plain formula.
    const auto flat = FlatExporter::Flatten(page.canvas);
    const std::string path = dir.File(param.file);
    ASSERT_TRUE(page.canvas.SavePage(path, param.format));
    EXPECT_TRUE(page.prompter.Texts().empty());

    Target target;
    ASSERT_TRUE(target.canvas.LoadPage(path));
    ASSERT_EQ(target.canvas.GetLayerCount(), 1u);
    const Surface& loaded = *target.canvas.GetLayer(0)->GetPicture();
    ASSERT_EQ(loaded.Width(), 67);
    ASSERT_EQ(loaded.Height(), 45);
    const bool withMagick = HasTool("convert");
    // Without the tool the image stays empty and the width test in the loop skips its pixels. With
    // the tool present, a decode of the wrong width fails the next check instead of being skipped
    // quietly.
    const RgbaImage magick = withMagick ? DecodeWithImageMagick(path, 0, 67, 45) : RgbaImage{};
    EXPECT_TRUE(!withMagick || magick.width == 67);
    long total = 0;
    for (int y = 0; y < 45; ++y) {
        for (int x = 0; x < 67; ++x) {
            const Color want = flat->ScanLine(y)[x];
            ASSERT_LE(LargestChannelDifference(loaded.ScanLine(y)[x], want), param.tolerance)
                << x << ", " << y;
            // Summed beside the limit for single pixels, so that a small error spread over the
            // whole picture also fails: the sum may reach 3 * 67 * 45 = 9045. For the lossless
            // formats it is 0 already.
            total += LargestChannelDifference(loaded.ScanLine(y)[x], want);
            if (magick.width == 67) {
                ASSERT_LE(LargestChannelDifference(magick.At(x, y), want), param.tolerance)
                    << "ImageMagick at " << x << ", " << y;
            }
        }
    }
    EXPECT_LE(total, 3L * 67 * 45) << "mean difference above 3";
    const Surface& label = *target.canvas.GetLayer(0)->GetLabel();
    // A sample from the middle of the 180 by 60 label.
    EXPECT_EQ(label.ScanLine(30)[90], kWhite);
}

INSTANTIATE_TEST_SUITE_P(Formats, FlatExport,
                         ::testing::Values(FlatCase{"Jpeg", SaveFormat::FlatJpeg, "flat.jpg", 24},
                                           FlatCase{"Bmp", SaveFormat::FlatBmp, "flat.bmp", 0},
                                           FlatCase{"Png", SaveFormat::FlatPng, "flat.png", 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// The format is in the bytes: a PNG named .jpg is read as a PNG.
TEST(FlatExportTest, LoadingGoesByContentNotByName) {
    TempDir dir;
    Page page(10, 8, 1, 4);
    const std::string png = dir.File("picture.png");
    ASSERT_TRUE(page.canvas.SavePage(png, SaveFormat::FlatPng));
    const std::string misnamed = dir.File("picture.jpg");
    ASSERT_EQ(std::rename(png.c_str(), misnamed.c_str()), 0);
    Target target;
    ASSERT_TRUE(target.canvas.LoadPage(misnamed));
    // Random pixels can be compared exactly here because PNG is lossless, whatever the name says.
    EXPECT_EQ(
        CompareRaw(*target.canvas.GetLayer(0)->GetPicture(), *FlatExporter::Flatten(page.canvas)),
        "");
}

// A format the program does not know is a failure, told like any other save that writes nothing.
TEST(SaveFormatTest, UnknownFormatFailsAndWritesNothing) {
    TempDir dir;
    Page page(10, 8, 1, 4);
    EXPECT_FALSE(page.canvas.SavePage(dir.File("x.tif"), static_cast<SaveFormat>(4)));
    EXPECT_EQ(page.prompter.Texts(), std::vector<std::string>{"Unable to save file."});
    // Neither the target nor a temporary file may appear.
    EXPECT_TRUE(dir.Entries().empty());
}

}  // namespace
// Pages at the edges of what the program makes must load again: limits of the reader come from
// the file and the machine, never from sizes below those of the writer.
struct LargePageCase {
    const char* name;
    unsigned width;
    unsigned height;
    int layers;
    // Pixels added to the width by growing the page after the layers were made.
    unsigned grownBy;
};

class LargePage : public ::testing::TestWithParam<LargePageCase> {};

TEST_P(LargePage, SavedPageLoadsWhole) {
    const LargePageCase& param = GetParam();
    TempDir dir;
    ScriptedPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(param.width, param.height, static_cast<unsigned>(param.layers), 0);
    for (int i = 0; i < param.layers; ++i) {
        ASSERT_TRUE(canvas.AddLayer()) << i;
        // Each label carries its layer's number, so that a label read from the wrong page or not
        // at all shows.
        canvas.GetLayer(i)->GetLabel()->ScanLine(0)[0] = MakeColor(255, i & 0xFF, i >> 8, 7);
    }
    ASSERT_TRUE(canvas.GrowPage(param.grownBy, 0));
    // Read back from the canvas after the growth, so that the far corner marked below lies in the
    // added columns: 999999 grown by 300 is 1000299 wide.
    const int width = static_cast<int>(canvas.GetPageWidth());
    const int height = static_cast<int>(canvas.GetPageHeight());
    const int last = param.layers - 1;
    // Only the two opposite corners of the last layer's picture are marked and compared, which
    // shows lost rows or columns without a pass over a gigabyte of pixels.
    Surface& back = *canvas.GetLayer(last)->GetPicture();
    back.ScanLine(height - 1)[width - 1] = Premultiply(MakeColor(200, 10, 20, 30));
    back.ScanLine(0)[0] = Premultiply(MakeColor(255, 1, 2, 3));
    const std::string path = dir.File("large.tif");
    ASSERT_TRUE(canvas.SavePage(path, SaveFormat::Layered));

    ScriptedPrompter readerPrompter;
    Canvas reader(readerPrompter);
    reader.Init(64, 48, static_cast<unsigned>(param.layers), 0);
    // Expected rather than asserted, so that after a failed load the messages are still checked
    // and reported before the layer count ends the test.
    EXPECT_TRUE(reader.LoadPage(path));
    EXPECT_TRUE(readerPrompter.Texts().empty());
    ASSERT_EQ(reader.GetLayerCount(), static_cast<unsigned>(param.layers));
    EXPECT_EQ(reader.GetPageWidth(), canvas.GetPageWidth());
    EXPECT_EQ(reader.GetPageHeight(), canvas.GetPageHeight());
    const Surface& loaded = *reader.GetLayer(last)->GetPicture();
    EXPECT_EQ(loaded.ScanLine(height - 1)[width - 1], back.ScanLine(height - 1)[width - 1]);
    EXPECT_EQ(loaded.ScanLine(0)[0], back.ScanLine(0)[0]);
    for (int i = 0; i < param.layers; ++i) {
        ASSERT_EQ(reader.GetLayer(i)->GetLabel()->ScanLine(0)[0],
                  canvas.GetLayer(i)->GetLabel()->ScanLine(0)[0])
            << "label of layer " << i;
    }
}

// Each case strains a different limit: the length of a row, the bytes of one picture (16385 *
// 16385 * 4 = 1,073,872,900, just above 2^30) and the number of pages, two for each of 5001
// layers.
INSTANTIATE_TEST_SUITE_P(
    Edges, LargePage,
    ::testing::Values(
        // The widest page the settings allow, grown once more.
        LargePageCase{"WidestPageGrown", 999999, 2, 1, 300},
        // One pixel more each way than 2^28 pixels; a picture of just over 1 GiB.
        LargePageCase{"OverAGibibyte", 16385, 16385, 1, 0},
        // 10 002 pages, more than any fixed page cap of the past.
        LargePageCase{"FiveThousandAndOneLayers", 4, 3, 5001, 0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace tv
