// Messages about a file carry the file's path and the reason the system or the image library
// gave, while the text the user is told stays the program's own.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "canvas/Canvas.h"
#include "support/CaseName.h"
#include "support/FileBytes.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

struct FileMessageCase {
    const char* name;
    // Makes the failure happen on a fresh page in the folder and returns the path it concerned.
    std::function<std::string(Canvas&, TempDir&)> fail;
    const char* text;
    // A part of the reason that only the system or the library would give.
    const char* reason;
};

void PrintTo(const FileMessageCase& messageCase, std::ostream* out) { *out << messageCase.name; }

std::string LoadMissingFile(Canvas& canvas, TempDir& dir) {
    const std::string path = dir.File("missing.tif");
    EXPECT_FALSE(canvas.LoadPage(path));
    return path;
}

// A saved page whose first strip of compressed pixels is overwritten: the directories stay
// sound, so only libtiff's decoder finds the damage.
std::string LoadDamagedStrip(Canvas& canvas, TempDir& dir) {
    const std::string path = dir.File("damaged.tif");
    EXPECT_TRUE(canvas.AddLayer());
    FillPremultiplied(*canvas.GetLayer(0)->GetPicture(), 7);
    EXPECT_TRUE(canvas.SavePage(path, SaveFormat::Layered));
    std::vector<std::uint8_t> bytes = ReadBytes(path);
    for (std::size_t i = 8; i < 72; ++i) {
        bytes[i] = 0xFF;
    }
    WriteBytes(path, bytes);
    canvas.Reset();
    EXPECT_FALSE(canvas.LoadPage(path));
    return path;
}

std::string SaveIntoMissingFolder(Canvas& canvas, TempDir& dir) {
    const std::string path = dir.File("no such folder/page.tif");
    EXPECT_TRUE(canvas.AddLayer());
    EXPECT_FALSE(canvas.SavePage(path, SaveFormat::Layered));
    return path;
}

std::string ExportIntoMissingFolder(Canvas& canvas, TempDir& dir) {
    const std::string path = dir.File("no such folder/page.png");
    EXPECT_TRUE(canvas.AddLayer());
    EXPECT_FALSE(canvas.SavePage(path, SaveFormat::FlatPng));
    return path;
}

const FileMessageCase kCases[] = {
    {"MissingFile", LoadMissingFile, "Load image failed.", "No such file or directory"},
    {"DamagedTiffStrip", LoadDamagedStrip, "Failed to load layer images.", "Decod"},
    {"LayeredSaveIntoMissingFolder", SaveIntoMissingFolder, "Unable to save file.",
     "No such file or directory"},
    {"FlatExportIntoMissingFolder", ExportIntoMissingFolder, "Unable to save file.",
     "No such file or directory"},
};

class FileMessageTest : public ::testing::TestWithParam<FileMessageCase> {};

TEST_P(FileMessageTest, TellsTheSameTextWithThePathAndTheReason) {
    TempDir dir;
    ScriptedPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(40, 30, 4, 5);
    const std::string path = GetParam().fail(canvas, dir);
    ASSERT_EQ(prompter.Texts(), std::vector<std::string>{GetParam().text});
    ASSERT_EQ(prompter.FileProblems().size(), 1u);
    EXPECT_EQ(prompter.FileProblems()[0].path, path);
    EXPECT_NE(prompter.FileProblems()[0].reason.find(GetParam().reason), std::string::npos)
        << prompter.FileProblems()[0].reason;
}

INSTANTIATE_TEST_SUITE_P(Failures, FileMessageTest, ::testing::ValuesIn(kCases), CaseName());

}  // namespace
}  // namespace tv
