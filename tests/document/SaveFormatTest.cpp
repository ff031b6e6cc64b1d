/*
 * Checks which format a path is saved in, by passing each table path through FileExtension and the
 * result through SaveFormatForExtension, and how the file name is cut from a path.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/SaveFormatTable.h"

namespace tv {
namespace {

struct ExtensionCase {
    // Becomes the test's name, so each row needs a label of its own.
    const char* label;
    const char* path;
    SaveFormat format;
};

// Only the exact lower-case and upper-case spellings are known; anything else is written as
// JPEG data, whatever its name says.
const ExtensionCase kExtensionCases[] = {
    {"tif", "/a/page.tif", SaveFormat::Layered},
    {"tiff", "/a/page.tiff", SaveFormat::Layered},
    {"TIF", "/a/page.TIF", SaveFormat::Layered},
    {"TIFF", "/a/page.TIFF", SaveFormat::Layered},
    {"MixedTif", "/a/page.Tif", SaveFormat::FlatJpeg},
    {"jpg", "/a/page.jpg", SaveFormat::FlatJpeg},
    {"JPEG", "/a/page.JPEG", SaveFormat::FlatJpeg},
    {"bmp", "/a/page.bmp", SaveFormat::FlatBmp},
    {"BMP", "/a/page.BMP", SaveFormat::FlatBmp},
    {"MixedBmp", "/a/page.Bmp", SaveFormat::FlatJpeg},
    {"png", "/a/page.png", SaveFormat::FlatPng},
    {"PNG", "/a/page.PNG", SaveFormat::FlatPng},
    {"gif", "/a/page.gif", SaveFormat::FlatJpeg},
    {"NoExtension", "/a/page", SaveFormat::FlatJpeg},
    {"DotInFolderOnly", "/a.tif/page", SaveFormat::FlatJpeg},
    {"LastDotCounts", "/a/page.png.tif", SaveFormat::Layered},
    {"TrailingDot", "/a/page.", SaveFormat::FlatJpeg},
};

class SaveFormatTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(SaveFormatTest, ExtensionOfTheFileNamePicksTheFormat) {
    const ExtensionCase& c = GetParam();
    // The last dot of the file name counts: /a/page.png.tif gives tif and so Layered, while
    // /a.tif/page has its dot in the folder, thus no extension, and falls to FlatJpeg.
    EXPECT_EQ(SaveFormatForExtension(FileExtension(c.path)), c.format);
}

INSTANTIATE_TEST_SUITE_P(Names, SaveFormatTest, ::testing::ValuesIn(kExtensionCases),
                         [](const auto& test) { return std::string(test.param.label); });

TEST(FileNamePartTest, TakesWhatFollowsTheLastSlash) {
    EXPECT_EQ(FileNamePart("/home/user/page.tif"), "page.tif");
    EXPECT_EQ(FileNamePart("page.tif"), "page.tif");
    // A path that ends in a slash has an empty name, not the folder's.
    EXPECT_EQ(FileNamePart("/home/user/"), "");
}

}  // namespace
}  // namespace tv
