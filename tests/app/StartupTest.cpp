// Start-up and exit of the application: the settings from the store, the custom brush file in
// the working folder, the file named on the command line, the window and the start-up guide.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include <filesystem>

#include "ShellFixture.h"
#include "app/CPrefDialog.h"
#include "app/CQuickStartDialog.h"
#include "brushes/core/BrushLibrary.h"
#include "support/CaseName.h"
#include "support/FileBytes.h"

namespace tv {
namespace {

using StartupTest = ShellFixture;

// Ten free slots: 16 bytes of class description, nine 2-byte references and ten records of 29
// bytes each (length byte 0, 4-byte kind, six 4-byte parameters), 16 + 18 + 290 = 324.
constexpr std::uintmax_t kFreeSlotsFileSize = 324;

// The dialog's controls carry their numeric id as object name, so the box is looked up by that
// number written out. Null when there is no such child.
QCheckBox* DontShowBox(QDialog& dialog) {
    return dialog.findChild<QCheckBox*>(QString::number(CQuickStartDialog::kDontShowId));
}

TEST_F(StartupTest, AnEmptyStoreGivesTheDefaultsAndTheGuideOverTheMaximisedWindow) {
    // Each flag starts at the opposite of what is expected, so a handler that never ran fails the
    // checks below.
    bool frameMaximised = false;
    bool ownedByFrame = false;
    bool boxChecked = true;
    // Queued before Start, because the guide opens and closes inside that call. The handler ends
    // the dialog itself with accept.
    modals.Queue([&](QDialog& guide) {
        frameMaximised = Frame().isVisible() && Frame().isMaximized();
        ownedByFrame = guide.parentWidget() == &Frame();
        boxChecked = DontShowBox(guide) != nullptr && DontShowBox(guide)->isChecked();
        guide.accept();
    });
    ASSERT_TRUE(Start());
    EXPECT_EQ(modals.Seen(), std::vector<std::string>{"tv::CQuickStartDialog"});
    EXPECT_TRUE(frameMaximised) << "the guide came before the window was shown maximised";
    EXPECT_TRUE(ownedByFrame);
    EXPECT_FALSE(boxChecked) << "the guide is on, so its box is clear";

    const DocumentSettings& settings = app->GetSettings();
    EXPECT_EQ(settings.maxPageWidth, 1024);
    EXPECT_EQ(settings.maxPageHeight, 1024);
    EXPECT_EQ(settings.maxLayerNum, 100);
    EXPECT_EQ(settings.maxNumUndo, 30);
    EXPECT_EQ(app->GetShowQuickStart(), 1);
    EXPECT_EQ(Doc().GetPageSize(), (PageSize{1024, 1024}));
    EXPECT_EQ(Doc().GetCanvas().GetCapacity(), 100u);
    EXPECT_EQ(Doc().GetCanvas().GetUndoHistory()->GetCapacity(), 30);
    EXPECT_FALSE(Frame().IsFullScreen());
    EXPECT_TRUE(prompter.Texts().empty());

    // The first start made the custom brush file, ten free slots, and holds it by its full path.
    EXPECT_EQ(std::filesystem::file_size(BrushFile()), kFreeSlotsFileSize);
    EXPECT_EQ(app->GetBrushes().GetCustomBrushFileName(), BrushFile());
}

TEST_F(StartupTest, StoredSettingsAreReadAndKeptWithinBounds) {
    StoreSetting("maxPageWidth", 640);
    // 5 is below the least height of 10 and 0 below the least layer count of 1, so both are
    // raised; the text further down falls back to the default of 30.
    StoreSetting("maxPageHeight", 5);
    StoreSetting("maxLayerNum", 0);
    StoreSetting("maxNumUndo", "many");
    StoreSetting("showQuickStart", 7);
    ASSERT_TRUE(Start());
    const DocumentSettings& settings = app->GetSettings();
    EXPECT_EQ(settings.maxPageWidth, 640);
    EXPECT_EQ(settings.maxPageHeight, 10) << "below the least the program stores";
    EXPECT_EQ(settings.maxLayerNum, 1) << "below the least the program stores";
    EXPECT_EQ(settings.maxNumUndo, 30) << "not a number";
    EXPECT_EQ(app->GetShowQuickStart(), 1);
    // The page is made from the bounded values, not the stored ones: 640 x 10.
    EXPECT_EQ(Doc().GetPageSize(), (PageSize{640, 10}));
    EXPECT_EQ(modals.Seen().size(), 1u) << "a guide switch above 1 still means on";
}

TEST_F(StartupTest, AStoredZeroShowsNoGuideButQuickGuideStillDoes) {
    ASSERT_TRUE(StartWithoutGuide());
    EXPECT_TRUE(modals.Seen().empty());
    EXPECT_TRUE(Frame().isMaximized());

    bool boxChecked = false;
    // A stored 0 has to show as a checked box; the flag starts false so that only a handler that
    // ran can set it.
    modals.Queue([&](QDialog& guide) {
        boxChecked = DontShowBox(guide) != nullptr && DontShowBox(guide)->isChecked();
        // Unchecking it switches the guide on again for the next start.
        DontShowBox(guide)->click();
        guide.accept();
    });
    // The trigger returns only after the dialog has closed, so the setting and the store can be
    // read straight away.
    Frame().GetAction(kQuickGuide)->trigger();
    EXPECT_EQ(modals.Seen(), std::vector<std::string>{"tv::CQuickStartDialog"});
    EXPECT_TRUE(boxChecked);
    EXPECT_EQ(app->GetShowQuickStart(), 1);
    EXPECT_EQ(StoredSetting("showQuickStart").toInt(), 1);

    // Seen keeps its entries across a restart: one from the menu and one from this start make 2.
    ASSERT_TRUE(Restart());
    EXPECT_EQ(modals.Seen().size(), 2u) << "the guide is on again at the next start";
}

struct GuideSwitchCase {
    const char* name;
    long long stored;
    bool guideShown;
};

// ShellFixture has no parameter of its own, so WithParamInterface adds it.
class GuideSwitchTest : public ShellFixture,
                        public ::testing::WithParamInterface<GuideSwitchCase> {};

// Only a stored 0 switches the guide off; a negative value once came out as 0 and hid it.
TEST_P(GuideSwitchTest, AnyStoredValueButZeroShowsTheGuide) {
    StoreSetting("showQuickStart", GetParam().stored);
    modals.Queue([](QDialog& guide) { guide.accept(); });
    ASSERT_TRUE(Start());
    EXPECT_EQ(modals.Seen().size(), GetParam().guideShown ? 1u : 0u);
    EXPECT_EQ(app->GetShowQuickStart(), GetParam().guideShown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(StoredValues, GuideSwitchTest,
                         ::testing::Values(GuideSwitchCase{"minus_one", -1, true},
                                           GuideSwitchCase{"most_negative", -2147483648LL, true},
                                           GuideSwitchCase{"zero", 0, false},
                                           GuideSwitchCase{"one", 1, true},
                                           GuideSwitchCase{"above_one", 7, true}),
                         CaseName{});

TEST_F(StartupTest, ANewPageSizeAppliesAtTheNextNewTheLimitsAtTheNextStart) {
    ASSERT_TRUE(StartWithoutGuide());
    modals.Queue([](QDialog& dialog) {
        // In the order of kFieldIds: layer limit 3, undo limit 2, width 300, height 200, as the
        // checks below show. A field added there needs a text here, since the loop runs over the
        // ids.
        const char* const texts[] = {"3", "2", "300", "200"};
        for (std::size_t i = 0; i < CPrefDialog::kFieldIds.size(); ++i) {
            auto* edit = dialog.findChild<QLineEdit*>(QString::number(CPrefDialog::kFieldIds[i]));
            // Inside the lambda ASSERT leaves only the handler, not the test.
            ASSERT_NE(edit, nullptr);
            edit->setText(texts[i]);
        }
        dialog.accept();
    });
    Frame().GetAction(kPreference)->trigger();
    ASSERT_EQ(modals.Seen(), std::vector<std::string>{"tv::CPrefDialog"});
    // Accepting writes the store at once, while the open document goes on with its old page.
    EXPECT_EQ(StoredSetting("maxPageWidth").toInt(), 300);
    EXPECT_EQ(Doc().GetPageSize(), (PageSize{1024, 1024})) << "the running page keeps its size";

    Frame().GetAction(kFileNew)->trigger();
    EXPECT_EQ(Doc().GetPageSize(), (PageSize{300, 200}));
    EXPECT_EQ(Frame().GetView()->GetGeometry().pageWidth, 300);
    EXPECT_EQ(Doc().GetCanvas().GetCapacity(), 100u) << "the layer limit waits for a restart";
    EXPECT_EQ(Doc().GetCanvas().GetUndoHistory()->GetCapacity(), 30);

    // After the restart all four values are in force: 3 layers, 2 undo steps and a 300 x 200 page.
    ASSERT_TRUE(Restart());
    EXPECT_EQ(Doc().GetCanvas().GetCapacity(), 3u);
    EXPECT_EQ(Doc().GetCanvas().GetUndoHistory()->GetCapacity(), 2);
    EXPECT_EQ(Doc().GetPageSize(), (PageSize{300, 200}));
}

TEST_F(StartupTest, ACommandLineFileOpensAndSaveWritesBackToIt) {
    const std::string path = WritePageFile("given.tif");
    const std::filesystem::path relative = std::filesystem::relative(path);
    ASSERT_TRUE(StartWithoutGuide(relative.string()));
    EXPECT_EQ(Frame().windowTitle(), "given.tif - Tessel Veller 1.0");
    EXPECT_EQ(Doc().GetCurrentFilePath(), path) << "the current file is held as a full path";
    EXPECT_EQ(Doc().GetPageSize(), (PageSize{200, 150}));
    EXPECT_NE(Doc().GetCanvas().GetLayer(0)->GetPicture()->GetPixel(6, 6), 0u);
    EXPECT_EQ(app->GetRecentFiles().GetPaths(), std::vector<std::string>{path});

    Dab(QPoint(100, 100));
    Frame().GetAction(kFileSave)->trigger();
    EXPECT_TRUE(chooser.Offered().empty()) << "Save asked for a file";
    EXPECT_FALSE(Doc().IsModified());

    // A separate canvas reads the file from disk, so the pixels checked are the saved ones and not
    // those the running document still has in memory. It starts at 1 x 1, so a pixel at 100, 100
    // can come only from the loaded page.
    ScriptedPrompter readPrompter;
    Canvas saved(readPrompter);
    saved.Init(1, 1, 5, 0);
    ASSERT_TRUE(saved.LoadPage(path));
    EXPECT_NE(saved.GetLayer(0)->GetPicture()->GetPixel(100, 100), 0u) << "the dab was not saved";
    EXPECT_NE(saved.GetLayer(0)->GetPicture()->GetPixel(6, 6), 0u);
}

TEST_F(StartupTest, AFileThatCannotBeOpenedEndsTheStartAfterItsMessage) {
    EXPECT_FALSE(StartWithoutGuide(dir.File("missing.tif")));
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Failed to open document."});
    // The frame exists even though the start failed, but it is not on screen.
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_TRUE(app->GetRecentFiles().GetPaths().empty());

    // The custom brushes are still written when the application goes.
    std::filesystem::remove(BrushFile());
    // The file written at start was just removed, so the one measured next can only come from the
    // application's destruction.
    app.reset();
    EXPECT_EQ(std::filesystem::file_size(BrushFile()), kFreeSlotsFileSize);
}

TEST_F(StartupTest, ACorruptBrushFileIsReportedAndRewrittenBeforeTheWindow) {
    // Tag FF FF, schema 0 and name length 10, but only 2 of the 10 characters: the file ends
    // inside the class name.
    WriteBytes(BrushFile(), {0xFF, 0xFF, 0x00, 0x00, 0x0A, 0x00, 'C', 'v'});
    ASSERT_TRUE(StartWithoutGuide());
    EXPECT_EQ(prompter.Texts(),
              std::vector<std::string>{"Custom brush file is corrupt.\nReload file."});
    EXPECT_EQ(std::filesystem::file_size(BrushFile()), kFreeSlotsFileSize);
}

TEST_F(StartupTest, TheCustomBrushesAreWrittenAtExit) {
    ASSERT_TRUE(StartWithoutGuide());
    // The reference points into the application's library and is not to be used after app.reset().
    CvellBrush& slot = app->GetBrushes().GetCustomBrush(3);
    slot.SetName("Custom Brush");
    slot.SetKind(Pencil);
    slot.SetParam(0, 42);
    // The file is found by the path resolved at start, whatever the working folder is later.
    const ScopedCurrentDir elsewhere(std::filesystem::temp_directory_path());
    // Destroying the application is the exit here: it saves the custom brushes.
    app.reset();

    ScriptedPrompter readPrompter;
    BrushLibrary read;
    read.SetCustomBrushFileName(BrushFile());
    EXPECT_EQ(read.LoadCustomBrushes(readPrompter), BrushLoadResult::Loaded);
    EXPECT_EQ(read.GetCustomBrush(3).GetName(), "Custom Brush");
    EXPECT_EQ(read.GetCustomBrush(3).GetKind(), Pencil);
    EXPECT_EQ(read.GetCustomBrush(3).GetParam(0), 42);
    // Slot 2 was not touched and has to come back free, which a record read one place off would
    // break.
    EXPECT_EQ(read.GetCustomBrush(2).GetKind(), EmptySlot);
}

}  // namespace
}  // namespace tv
