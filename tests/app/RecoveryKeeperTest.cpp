// The recovery copy of an unsaved page: written off the interface thread after a change, gone
// once nothing is unsaved, and offered back at the next start when its program is gone.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "app/RecoveryKeeper.h"
#include "canvas/Canvas.h"
#include "document/CvellDoc.h"
#include "raster/Surface.h"
#include "support/QtTestEnvironment.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

namespace tv {
namespace {

constexpr Color kRed = MakeColor(255, 255, 0, 0);

// A process id that no running program has: that of a child that has ended.
long EndedProcessId() {
    const pid_t child = fork();
    if (child == 0) {
        // _exit skips the exit handlers and stream flushing that the child inherited from the test
        // program.
        _exit(0);
    }
    int status = 0;
    // Until it is waited for, an ended child still occupies its process id and could pass for a
    // running program.
    waitpid(child, &status, 0);
    return static_cast<long>(child);
}

class RecoveryKeeperTest : public ::testing::Test {
protected:
    // A new page starts with no layers, so the two added here make the count exactly 2, with
    // indexes 0 and 1.
    void SetUp() override {
        doc = std::make_unique<CvellDoc>(settings, prompter, chooser);
        ASSERT_TRUE(doc->OnNewDocument());
        ASSERT_TRUE(doc->GetCanvas().AddLayer());
        ASSERT_TRUE(doc->GetCanvas().AddLayer());
        keeper = std::make_unique<RecoveryKeeper>(*doc, folder.File("state"));
        keeper->SetIntervals(50, 0);
    }

    // Fills pixels 10 to 17 in both directions on layer 1, so the tests can probe (12, 12). The
    // modified flag is set by hand after the drawing.
    void Paint(Color color) {
        doc->GetCanvas().GetPictureAgent(1)->FillRectangleI(color, 10, 10, 8, 8);
        doc->SetModifiedFlag(true);
    }

    // The end of a write is handled on this thread, so a copy begun after Paint cannot report
    // before the spy exists. Returns false on a ten-second timeout or when the signal's argument
    // is false.
    bool WaitForCopy() {
        QSignalSpy finished(keeper.get(), &RecoveryKeeper::copyFinished);
        return finished.wait(10000) && finished.first().first().toBool();
    }

    bool CopyExists() const { return std::filesystem::exists(keeper->GetPath()); }

    const DocumentSettings settings{64, 48, 5, 10};
    TempDir folder;
    ScriptedPrompter prompter;
    ScriptedFileChooser chooser;
    std::unique_ptr<CvellDoc> doc;
    // Declared after doc so that it is destroyed first, while the document it was built on still
    // exists.
    std::unique_ptr<RecoveryKeeper> keeper;
};

TEST_F(RecoveryKeeperTest, AChangeIsWrittenAsALayeredCopyThatGoesOnceNothingIsUnsaved) {
    Paint(kRed);
    ASSERT_TRUE(WaitForCopy());
    ASSERT_TRUE(CopyExists());
    Canvas loaded(prompter);
    loaded.Init(1, 1, 5, 0);
    ASSERT_TRUE(loaded.LoadPage(keeper->GetPath()));
    ASSERT_EQ(loaded.GetLayerCount(), 2u);
    EXPECT_EQ(loaded.GetLayer(1)->GetPicture()->GetPixel(12, 12), kRed);
    // Layer 0 was never painted; an empty pixel here shows that the layers were stored separately
    // and not merged.
    EXPECT_EQ(loaded.GetLayer(0)->GetPicture()->GetPixel(12, 12), 0u);

    doc->SetModifiedFlag(false);
    EXPECT_FALSE(CopyExists()) << "a saved page needs no copy";
    EXPECT_TRUE(prompter.Texts().empty());
}

TEST_F(RecoveryKeeperTest, NoCopyIsTakenDuringAStroke) {
    Stroke& stroke = doc->GetCanvas().GetStroke();
    stroke.Press(PenSample{100, 20, 20});
    doc->SetModifiedFlag(true);
    // Six times the 50 given to SetIntervals, so a copy that was not held back by the stroke would
    // have had time to appear.
    QTest::qWait(300);
    EXPECT_FALSE(CopyExists());
    EXPECT_FALSE(keeper->IsWriting());
    stroke.Release();
    EXPECT_TRUE(WaitForCopy());
}

TEST_F(RecoveryKeeperTest, ADiscardWhileWritingRemovesTheCopyOnceWritten) {
    // The end of a write is handled on this thread, so a discard right after the start comes
    // while the write is under way.
    bool wasWriting = false;
    QObject::connect(keeper.get(), &RecoveryKeeper::copyStarted, [&] {
        wasWriting = keeper->IsWriting();
        keeper->Discard();
    });
    QSignalSpy finished(keeper.get(), &RecoveryKeeper::copyFinished);
    Paint(kRed);
    // The finish signal still comes after a discard, and only then does the missing file prove
    // anything.
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(wasWriting);
    EXPECT_FALSE(CopyExists());
}

TEST_F(RecoveryKeeperTest, WriteNowKeepsWhatIsUnsavedWhenTheProgramIsEnding) {
    // Intervals this long keep the timed copy out of the test, so the file can come only from
    // WriteNow. It is checked without waiting, so the write must be complete when WriteNow
    // returns.
    keeper->SetIntervals(60000, 60000);
    Paint(kRed);
    EXPECT_FALSE(CopyExists());
    keeper->WriteNow();
    EXPECT_TRUE(CopyExists());
}

TEST_F(RecoveryKeeperTest, APageLeftBehindIsOfferedAndYesBringsItBackUntitledAndModified) {
    Paint(kRed);
    ASSERT_TRUE(WaitForCopy());
    const std::string leftBehind =
        folder.File("state") + "/recovery-" + std::to_string(EndedProcessId()) + ".tif";
    // The file name carries the process id of its writer, so renaming the copy makes it look like
    // one from a program that has ended.
    std::filesystem::rename(keeper->GetPath(), leftBehind);
    // One of a program still running (this one) is not offered.
    std::filesystem::copy_file(leftBehind, keeper->GetPath());

    // Empties the page first, so the two layers found after the recovery must come from the file.
    ASSERT_TRUE(doc->OnNewDocument());
    ASSERT_EQ(doc->GetCanvas().GetLayerCount(), 0u);
    prompter.QueueAnswer(true);
    keeper->OfferRecovery(prompter);
    ASSERT_EQ(prompter.Questions().size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test; the
    // middle of the question is left open.
    EXPECT_EQ(prompter.Questions()[0].rfind("Recover the unsaved page from ", 0), 0u);
    EXPECT_EQ(prompter.Questions()[0].back(), '?');
    ASSERT_EQ(doc->GetCanvas().GetLayerCount(), 2u);
    EXPECT_EQ(doc->GetCanvas().GetLayer(1)->GetPicture()->GetPixel(12, 12), kRed);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), "Untitled");
    EXPECT_TRUE(doc->GetCurrentFilePath().empty()) << "Save must not write into the state folder";
    EXPECT_FALSE(std::filesystem::exists(leftBehind));
    EXPECT_TRUE(CopyExists()) << "the recovered page's copy is this program's now";
}

TEST_F(RecoveryKeeperTest, NoDeletesThePageLeftBehind) {
    Paint(kRed);
    ASSERT_TRUE(WaitForCopy());
    const std::string leftBehind =
        folder.File("state") + "/recovery-" + std::to_string(EndedProcessId()) + ".tif";
    std::filesystem::rename(keeper->GetPath(), leftBehind);
    // The answer has to be queued before OfferRecovery, which asks its question during the call.
    prompter.QueueAnswer(false);
    keeper->OfferRecovery(prompter);
    EXPECT_EQ(prompter.Questions().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(leftBehind));
    EXPECT_EQ(doc->GetCanvas().GetLayer(1)->GetPicture()->GetPixel(12, 12), kRed)
        << "the page is untouched";
}

}  // namespace
}  // namespace tv
