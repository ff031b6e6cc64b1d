// The writer of the recovery copy owns the page it writes; the page the user paints on goes on
// changing on the caller's thread meanwhile. Also built with ThreadSanitizer by the test command.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "canvas/Canvas.h"
#include "document/PageCopy.h"
#include "document/RecoveryWriter.h"
#include "raster/Surface.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

namespace tv {
namespace {

constexpr Color kRed = MakeColor(255, 255, 0, 0);
constexpr Color kBlue = MakeColor(255, 0, 0, 255);

class RecoveryWriterTest : public ::testing::Test {
protected:
    // Two layers that differ: layer 0 is unpainted and hidden, layer 1 red all over and visible. A
    // copy that mixed up their order or visibility would show.
    void SetUp() override {
        page.Init(256, 192, 4, 0);
        ASSERT_TRUE(page.AddLayer());
        ASSERT_TRUE(page.AddLayer());
        page.GetPictureAgent(1)->FillRectangleI(kRed, 0, 0, 256, 192);
        page.GetLayer(0)->SetVisible(false);
    }

    ScriptedPrompter prompter;
    Canvas page{prompter};
    TempDir folder;
};

TEST_F(RecoveryWriterTest, WritesTheCopyWhileThePageGoesOnChanging) {
    // The copy is made before the writer starts, so the writer never needs the page that is
    // painted on below.
    std::unique_ptr<Canvas> copy = PageCopy::Make(page);
    ASSERT_NE(copy, nullptr);
    RecoveryWriter writer;
    // Atomic, because the callback may run on the writer's thread while the test goes on here.
    std::atomic<int> calls{0};
    std::atomic<bool> result{false};
    const std::string path = folder.File("copy.tif");
    ASSERT_TRUE(writer.Start(std::move(copy), path, [&](bool written) {
        result = written;
        ++calls;
    }));
    EXPECT_FALSE(writer.Start(PageCopy::Make(page), path, [](bool) {})) << "one write at a time";
    // Paints two rows in every four blue, beginning with rows 0 and 1. Row 0 must still be red in
    // the file, which shows that the live page did not reach it.
    for (int y = 0; y < 192; y += 4) {
        page.GetPictureAgent(1)->FillRectangleI(kBlue, 0, y, 256, 2);
    }
    // Has to come before the checks: only then is the write over and the file complete.
    writer.Wait();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result);
    EXPECT_FALSE(writer.IsWriting());

    Canvas loaded(prompter);
    loaded.Init(1, 1, 4, 0);
    ASSERT_TRUE(loaded.LoadPage(path));
    ASSERT_EQ(loaded.GetLayerCount(), 2u);
    EXPECT_EQ(loaded.GetLayer(1)->GetPicture()->GetPixel(10, 0), kRed) << "the page as copied";
    EXPECT_EQ(loaded.GetLayer(1)->GetPicture()->GetPixel(10, 191), kRed);
}

TEST_F(RecoveryWriterTest, AFailedWriteIsReportedAndTheNextOneRuns) {
    RecoveryWriter writer;
    // Starts as true, so that false can come only from the callback.
    std::atomic<bool> result{true};
    // Start succeeds even though the folder is missing; the failure arrives through the callback.
    ASSERT_TRUE(writer.Start(PageCopy::Make(page), folder.File("missing/copy.tif"),
                             [&](bool written) { result = written; }));
    writer.Wait();
    EXPECT_FALSE(result);
    // The same writer is used again, to show that a failure does not leave it busy.
    ASSERT_TRUE(writer.Start(PageCopy::Make(page), folder.File("copy.tif"),
                             [&](bool written) { result = written; }));
    writer.Wait();
    EXPECT_TRUE(result);
}

TEST_F(RecoveryWriterTest, TheCopyHasThePagesLayersLabelsAndVisibility) {
    page.GetLabelAgent(0)->FillRectangleI(kBlue, 3, 3, 10, 10);
    page.SetActiveLayerIndex(1);
    std::unique_ptr<Canvas> copy = PageCopy::Make(page);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetLayerCount(), 2u);
    EXPECT_FALSE(copy->GetLayer(0)->IsVisible());
    EXPECT_TRUE(copy->GetLayer(1)->IsVisible());
    EXPECT_EQ(copy->GetActiveLayerIndex(), 1);
    EXPECT_EQ(copy->GetLayer(0)->GetLabel()->GetPixel(5, 5), kBlue);
    EXPECT_EQ(copy->GetLayer(1)->GetPicture()->GetPixel(100, 100), kRed);
    // Repaints the original after copying. A copy that shared its pixels would turn blue here too.
    page.GetPictureAgent(1)->FillRectangleI(kBlue, 0, 0, 256, 192);
    EXPECT_EQ(copy->GetLayer(1)->GetPicture()->GetPixel(100, 100), kRed) << "a copy of its own";
}

}  // namespace
}  // namespace tv
