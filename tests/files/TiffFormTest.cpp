/*
 * Tests the choice between classic TIFF and BigTIFF from three sides. The first suite checks the
 * choice from page sizes alone, so it needs no huge images. The second writes noise in both forms
 * and checks that the file stays within the computed bound. The third saves a small page in each
 * form, checks the version in the header and loads it into a second canvas to compare pictures and
 * labels.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "canvas/Canvas.h"
#include "pagefile/LayeredFileWriter.h"
#include "pagefile/TiffFormChoice.h"
#include "raster/Surface.h"
#include "support/CaseName.h"
#include "support/FileBytes.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

// Used both for the size calculations and for the real label surfaces, so the two agree.
constexpr TiffPageSize kLabel{180, 60};

// A page of that many layers of that size, with their labels.
std::vector<TiffPageSize> LayeredPage(int width, int height, int layers) {
    // Pictures come first and labels after them, as in the bound test below: two layers give four
    // pages.
    std::vector<TiffPageSize> pages(static_cast<std::size_t>(layers), TiffPageSize{width, height});
    pages.insert(pages.end(), static_cast<std::size_t>(layers), kLabel);
    return pages;
}

struct FormCase {
    const char* name;
    std::vector<TiffPageSize> pages;
    TiffForm form;
};

class TiffFormChoiceTest : public ::testing::TestWithParam<FormCase> {};

// At four bytes a pixel, fifteen layers of 8192 x 8192 take 3.75 GiB and stay classic even with
// their labels. The 100000 x 10800 case has 4,320,000,000 bytes of pixels, already past the
// 4,294,967,296 of 4 GiB.
TEST_P(TiffFormChoiceTest, BigTiffOnlyWhenTheFileMayPassFourGiB) {
    EXPECT_EQ(TiffFormChoice::For(GetParam().pages), GetParam().form);
}

// The pixels alone: 8192 x 8192 is 256 MiB a layer, so 16 layers are 4 GiB; 65536 x 16000 is
// 2.3 % short of 4 GiB and 65536 x 16384 exactly 4 GiB.
INSTANTIATE_TEST_SUITE_P(
    Cases, TiffFormChoiceTest,
    ::testing::Values(
        FormCase{"NoPages", {}, TiffForm::Classic},
        FormCase{"OneSmallLayer", LayeredPage(1024, 1024, 1), TiffForm::Classic},
        FormCase{"FifteenLayersOf8192", LayeredPage(8192, 8192, 15), TiffForm::Classic},
        FormCase{"SixteenLayersOf8192", LayeredPage(8192, 8192, 16), TiffForm::Big},
        FormCase{"TwentyLayersOf8192", LayeredPage(8192, 8192, 20), TiffForm::Big},
        FormCase{"OnePictureJustShortOfFourGiB", {TiffPageSize{65536, 16000}}, TiffForm::Classic},
        FormCase{"OnePictureOfFourGiB", {TiffPageSize{65536, 16384}}, TiffForm::Big},
        FormCase{"ManyRowsWiderThanAStrip", LayeredPage(100000, 10800, 1), TiffForm::Big}),
    CaseName());

// Random straight pixels do not compress: the file is as large as the page writer makes it.
std::unique_ptr<Surface> Noise(int width, int height, std::uint32_t seed) {
    auto surface = Surface::Create(width, height, PixelFormat::Argb);
    EXPECT_TRUE(surface);
    TestRandom random(seed);
    // A failed EXPECT does not end the function, so the loop also tests the surface and is skipped
    // when there is none.
    for (int y = 0; surface && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            surface->ScanLine(y)[x] = random.Next();
        }
    }
    return surface;
}

std::uint64_t FileSize(const std::string& path) {
    struct stat info {};
    // If stat fails, the test is marked as failed and the size returned is 0.
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return static_cast<std::uint64_t>(info.st_size);
}

struct BoundCase {
    const char* name;
    int width;
    int height;
    int layers;
};

class FileBytesBoundTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(FileBytesBoundTest, HoldsForPixelsThatDoNotCompress) {
    const BoundCase& c = GetParam();
    // Owns the surfaces, while the two lists below only point to them. The pointers stay valid
    // when this vector grows, because moving a unique_ptr does not move its surface.
    std::vector<std::unique_ptr<Surface>> surfaces;
    std::vector<const Surface*> pictures;
    std::vector<const Surface*> labels;
    std::vector<TiffPageSize> pages;
    for (int i = 0; i < c.layers; ++i) {
        // Pictures are seeded from 11 and labels from 101, so each surface gets a seed of its own.
        surfaces.push_back(Noise(c.width, c.height, 11 + i));
        pictures.push_back(surfaces.back().get());
        pages.push_back(TiffPageSize{c.width, c.height});
    }
    for (int i = 0; i < c.layers; ++i) {
        surfaces.push_back(Noise(kLabel.width, kLabel.height, 101 + i));
        labels.push_back(surfaces.back().get());
        pages.push_back(kLabel);
    }
    // The bound is computed once, without naming a form, so it has to hold for both files written
    // below.
    const std::uint64_t bound = TiffFormChoice::FileBytesBound(pages);
    TempDir dir;
    for (const TiffForm form : {TiffForm::Classic, TiffForm::Big}) {
        const std::string path = dir.File(form == TiffForm::Big ? "big.tif" : "classic.tif");
        std::string reason;
        // An empty optional means success; otherwise the reason text goes into the failure
        // message.
        ASSERT_EQ(LayeredFileWriter::SaveAs(path, pictures, labels, form, reason), std::nullopt)
            << reason;
        EXPECT_LE(FileSize(path), bound) << path;
    }
}

// Rows of 1031 pixels make strips of 63 rows and a short last strip; rows of 70000 pixels are
// wider than a strip, one row each.
INSTANTIATE_TEST_SUITE_P(Sizes, FileBytesBoundTest,
                         ::testing::Values(BoundCase{"OnePixel", 1, 1, 1},
                                           BoundCase{"SeveralStrips", 1031, 129, 2},
                                           BoundCase{"RowWiderThanAStrip", 70000, 3, 1}),
                         CaseName());

// The first bytes of a TIFF: byte order "II", then 42 for classic TIFF or 43 for BigTIFF.
int VersionOf(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    // Gives -1 for a file under four bytes or without "II". Otherwise the low byte comes first:
    // 42, 0 gives 42.
    return bytes.size() < 4 || bytes[0] != 'I' || bytes[1] != 'I' ? -1 : bytes[2] | bytes[3] << 8;
}

// Keeps the saved page and the loaded one in separate canvases with separate prompters, so a
// message raised while loading cannot be mistaken for one from saving.
class LayeredFormTest : public ::testing::Test {
protected:
    LayeredFormTest() : page(prompter), loaded(loadPrompter) {
        page.Init(70, 45, 8, 5);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(page.AddLayer());
            // Pictures are filled with 40, 42 and 44 and labels with 41, 43 and 45. No number
            // repeats, so layers that changed places, or a label taken for a picture, can be told
            // apart.
            FillPremultiplied(*page.GetLayer(i)->GetPicture(), 40 + 2 * i);
            FillOpaque(*page.GetLayer(i)->GetLabel(), 41 + 2 * i);
            // These pointers are borrowed from the page's layers, so the tests must not remove or
            // replace the layers before using them.
            pictures.push_back(page.GetLayer(i)->GetPicture());
            labels.push_back(page.GetLayer(i)->GetLabel());
        }
        // Starts at another size than the 70 x 45 page, so the canvas does not already have the
        // shape of the file it loads.
        loaded.Init(64, 48, 8, 5);
    }

    void ExpectLoadsBack(const std::string& path) {
        ASSERT_TRUE(loaded.LoadPage(path));
        EXPECT_TRUE(loadPrompter.Texts().empty());
        // Stops the helper before a missing layer would be used. It returns only from the helper,
        // but the test still counts as failed.
        ASSERT_EQ(loaded.GetLayerCount(), page.GetLayerCount());
        for (int i = 0; i < static_cast<int>(page.GetLayerCount()); ++i) {
            EXPECT_EQ(
                CompareRaw(*loaded.GetLayer(i)->GetPicture(), *page.GetLayer(i)->GetPicture()), "")
                << "picture of layer " << i;
            EXPECT_EQ(CompareRaw(*loaded.GetLayer(i)->GetLabel(), *page.GetLayer(i)->GetLabel()),
                      "")
                << "label of layer " << i;
        }
    }

    ScriptedPrompter prompter;
    Canvas page;
    ScriptedPrompter loadPrompter;
    Canvas loaded;
    std::vector<const Surface*> pictures;
    std::vector<const Surface*> labels;
    TempDir dir;
};

TEST_F(LayeredFormTest, ASmallPageStaysClassicTiff) {
    const std::string path = dir.File("page.tif");
    // Asks for the choice directly as well as through SavePage, whose file must then carry the
    // classic version number.
    EXPECT_EQ(LayeredFileWriter::FormFor(pictures, labels), TiffForm::Classic);
    ASSERT_TRUE(page.SavePage(path, SaveFormat::Layered));
    EXPECT_EQ(VersionOf(path), 42);
    ExpectLoadsBack(path);
}

TEST_F(LayeredFormTest, ABigTiffLoadsBackTheSameLayersAndLabels) {
    const std::string path = dir.File("page.tif");
    std::string reason;
    // The form is forced here, because a page this small would be given the classic one.
    ASSERT_EQ(LayeredFileWriter::SaveAs(path, pictures, labels, TiffForm::Big, reason),
              std::nullopt)
        << reason;
    EXPECT_EQ(VersionOf(path), 43);
    ExpectLoadsBack(path);
}

}  // namespace
}  // namespace tv
