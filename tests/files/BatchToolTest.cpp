/*
 * Runs the batch program as a separate process and judges it by its exit code, its error output
 * and the files it leaves. The fixture paints a two-layer page in memory; a test saves that page
 * into a temporary folder, hands the path to a convert or replay command, and loads the result
 * into a fresh Canvas to compare it with the page still in memory. Failure tests also list the
 * folder, so an output left behind by a failed run is noticed.
 */
#include <gtest/gtest.h>

#include <string>

#include "FileTestSupport.h"
#include "canvas/Canvas.h"
#include "canvas/FlatExporter.h"
#include "raster/Surface.h"
#include "support/FileBytes.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

struct ToolRun {
    // RunCommand also gives -1 when the process could not be started or did not exit normally, so
    // tests that expect failure check the message as well as a nonzero code.
    int exitCode = -1;
    std::string errors;
};

class BatchToolTest : public ::testing::Test {
protected:
    BatchToolTest() : page(pagePrompter) {
        page.Init(37, 21, 8, 5);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(page.AddLayer());
            // Seeds 90 and 91 give the two layers different pixels, so layers loaded in the wrong
            // order fail the comparison.
            FillPremultiplied(*page.GetLayer(i)->GetPicture(), 90 + i);
        }
    }

    // The arguments reach the shell as they are, so callers must pass each path through Quote
    // themselves.
    ToolRun Tool(const std::string& arguments) {
        ToolRun run;
        // RunCommand captures standard output only, so the error stream is sent to a file and read
        // back from there.
        const std::string errors = dir.File("stderr.txt");
        run.exitCode = RunCommand(Quote(TV_BATCH_TOOL) + " " + arguments + " 2>" + Quote(errors));
        const auto bytes = ReadBytes(errors);
        run.errors.assign(bytes.begin(), bytes.end());
        // The file must be gone before the test goes on, because some tests compare the folder's
        // exact entries.
        std::remove(errors.c_str());
        return run;
    }

    std::string Signature(const std::string& path) {
        const auto bytes = ReadBytes(path);
        // The lower of the two sizes keeps a file shorter than three bytes from being read past
        // its end.
        return std::string(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 3));
    }

    TempDir dir;
    // Must stay declared before page: members are built in this order, and page is constructed
    // with it.
    ScriptedPrompter pagePrompter;
    Canvas page;
};

// The extension of the output name picks the format exactly as Save As does.
TEST_F(BatchToolTest, ConvertWritesTheFormatOfTheOutputExtension) {
    const std::string input = dir.File("page.tif");
    ASSERT_TRUE(page.SavePage(input, SaveFormat::Layered));
    const std::string tiff = "II*";
    const std::string jpeg = "\xFF\xD8\xFF";
    // The hex escape stops at P, which is not a hex digit, so the string is the byte 0x89 followed
    // by PN.
    const std::string png = "\x89PN";
    // Extensions count only in all lower or all upper case here: a.TIF gives a TIFF, while a.Tif,
    // an unknown extension and no extension all give a JPEG.
    const struct {
        const char* name;
        std::string signature;
    } cases[] = {{"a.tif", tiff}, {"a.tiff", tiff}, {"a.TIF", tiff}, {"a.TIFF", tiff},
                 {"a.jpg", jpeg}, {"a.jpeg", jpeg}, {"a.JPG", jpeg}, {"a.JPEG", jpeg},
                 {"a.bmp", "BM"}, {"a.BMP", "BM"},  {"a.png", png},  {"a.PNG", png},
                 {"a.Tif", jpeg}, {"a.Png", jpeg},  {"a.gif", jpeg}, {"noextension", jpeg}};
    for (const auto& entry : cases) {
        const std::string output = dir.File(entry.name);
        const ToolRun run = Tool("convert " + Quote(input) + " " + Quote(output));
        EXPECT_EQ(run.exitCode, 0) << entry.name << ": " << run.errors;
        // Signature returns up to three bytes but the BMP mark has two, so the result is cut to
        // the expected length first.
        EXPECT_EQ(Signature(output).substr(0, entry.signature.size()), entry.signature)
            << entry.name;
    }
}

TEST_F(BatchToolTest, ConvertKeepsTheLayersOfAPageFile) {
    const std::string input = dir.File("page.tif");
    ASSERT_TRUE(page.SavePage(input, SaveFormat::Layered));
    const std::string output = dir.File("copy.tif");
    const ToolRun run = Tool("convert " + Quote(input) + " " + Quote(output));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    ScriptedPrompter prompter;
    Canvas copy(prompter);
    // The starting size of 10 by 10 differs from the saved 37 by 21, so the comparison below
    // passes only if loading takes the size from the file.
    copy.Init(10, 10, 8, 5);
    ASSERT_TRUE(copy.LoadPage(output));
    ASSERT_EQ(copy.GetLayerCount(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(CompareRaw(*copy.GetLayer(i)->GetPicture(), *page.GetLayer(i)->GetPicture()), "");
    }
}

TEST_F(BatchToolTest, ConvertFlattensIntoAPicture) {
    const std::string input = dir.File("page.tif");
    ASSERT_TRUE(page.SavePage(input, SaveFormat::Layered));
    const std::string output = dir.File("flat.png");
    ASSERT_EQ(Tool("convert " + Quote(input) + " " + Quote(output)).exitCode, 0);
    ScriptedPrompter prompter;
    Canvas flat(prompter);
    flat.Init(10, 10, 8, 5);
    ASSERT_TRUE(flat.LoadPage(output));
    // PNG is lossless, so the pixels must match the in-memory flattening exactly.
    EXPECT_EQ(CompareRaw(*flat.GetLayer(0)->GetPicture(), *FlatExporter::Flatten(page)), "");
}

TEST_F(BatchToolTest, FailedOpenOrSaveExitsWithTheMessage) {
    const std::string gif = dir.File("picture.gif");
    // The file exists and can be read but starts with a GIF signature, so this reaches the refusal
    // of the format and not the missing-file error tested next.
    WriteBytes(gif, {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0});
    ToolRun run = Tool("convert " + Quote(gif) + " " + Quote(dir.File("out.png")));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find("tesselveller-batch: Unable to open file (" + gif +
                              ": not a TIFF, PNG, JPEG or BMP file)\n"),
              std::string::npos)
        << run.errors;

    const std::string missing = dir.File("missing.png");
    run = Tool("convert " + Quote(missing) + " " + Quote(dir.File("out.png")));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find("tesselveller-batch: Load image failed. (" + missing +
                              ": No such file or directory)\n"),
              std::string::npos)
        << run.errors;

    const std::string input = dir.File("page.tif");
    ASSERT_TRUE(page.SavePage(input, SaveFormat::Layered));
    const std::string output = dir.File("missing/out.tif");
    run = Tool("convert " + Quote(input) + " " + Quote(output));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find("tesselveller-batch: Unable to save file. (" + output +
                              ": No such file or directory)\n"),
              std::string::npos)
        << run.errors;
    // Neither out.png nor the folder named missing may have been created by the three failed runs.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"page.tif", "picture.gif"}));
}

// A script opens a file, grows the page, paints on it and saves it in two formats.
TEST_F(BatchToolTest, ScriptOpensGrowsAndSaves) {
    const std::string input = dir.File("page.tif");
    ASSERT_TRUE(page.SavePage(input, SaveFormat::Layered));
    const std::string script = dir.File("grow.tvs");
    // Paths stand unquoted in the script because the tool reads these lines itself, without a
    // shell.
    const std::string text = "open " + input + "\ngrow 300 0\ngrow 0 5\nlayer\nsave " +
                             dir.File("grown.tif") + "\nsave " + dir.File("grown.bmp") + "\n";
    WriteBytes(script, std::vector<unsigned char>(text.begin(), text.end()));
    const ToolRun run = Tool("replay " + Quote(script));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ScriptedPrompter prompter;
    Canvas grown(prompter);
    grown.Init(10, 10, 8, 5);
    ASSERT_TRUE(grown.LoadPage(dir.File("grown.tif")));
    // Two layers come from the opened file and the third from the layer command.
    ASSERT_EQ(grown.GetLayerCount(), 3u);
    // Each grow adds to one side: 37 + 300 = 337 wide and 21 + 5 = 26 high.
    EXPECT_EQ(grown.GetPageWidth(), 337u);
    EXPECT_EQ(grown.GetPageHeight(), 26u);
    const Surface& first = *grown.GetLayer(0)->GetPicture();
    const Surface& old = *page.GetLayer(0)->GetPicture();
    for (int y = 0; y < 26; ++y) {
        for (int x = 0; x < 337; ++x) {
            // The old picture stays at the top-left, so (36, 20) is its last pixel, while (37, 20)
            // and (36, 21) lie in the added area and must be transparent.
            ASSERT_EQ(first.ScanLine(y)[x], x < 37 && y < 21 ? old.ScanLine(y)[x] : 0u)
                << x << ", " << y;
        }
    }
    EXPECT_EQ(Signature(dir.File("grown.bmp")).substr(0, 2), "BM");
}

TEST_F(BatchToolTest, ScriptStopsAtAFileThatCannotBeOpened) {
    const std::string script = dir.File("bad.tvs");
    // The save after the failed open must not run, which the folder listing at the end proves by
    // the absence of never.tif.
    const std::string text =
        "open " + dir.File("missing.tif") + "\nsave " + dir.File("never.tif") + "\n";
    WriteBytes(script, std::vector<unsigned char>(text.begin(), text.end()));
    const ToolRun run = Tool("replay " + Quote(script));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find("Load image failed. (" + dir.File("missing.tif") +
                              ": No such file or directory)\n"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"bad.tvs"});
}

}  // namespace
}  // namespace tv
