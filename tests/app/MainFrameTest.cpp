// The main window: its menus and keys, the caption, Open and the recent files, the size limits
// and the full-screen placement.

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <filesystem>

#include "ShellFixture.h"
#include "app/QtFileChooser.h"
#include "brushes/ui/CvellBrushSelectorDialog.h"
#include "support/CaseName.h"
#include "support/FileBytes.h"
#include "view/CvellQuickMenu.h"
#include "view/QuickMenuButton.h"

namespace tv {
namespace {

using MainFrameTest = ShellFixture;

// A menu as the user sees it: one line per visible item, "---" for a separator, and "(off)"
// after an item that cannot be chosen.
QStringList Describe(const QMenu& menu) {
    // Items are read in menu order and a submenu would show as its title alone, since its own
    // items are not walked. A hidden action leaves no line, so the indexes a test uses count
    // visible lines and separators.
    QStringList lines;
    for (const QAction* action : menu.actions()) {
        if (!action->isVisible()) {
            continue;
        }
        if (action->isSeparator()) {
            lines << "---";
        } else {
            // The text is taken raw, with its "&" and the tab before the key hint, so a changed
            // mnemonic or hint fails the comparison as well.
            lines << action->text() + (action->isEnabled() ? "" : " (off)");
        }
    }
    return lines;
}

// The title must match to the letter, "&" included: "&File" finds the menu, "File" gives null.
// Callers check for null before they use the result.
QMenu* Popup(CMainFrame& frame, const QString& title) {
    for (QAction* action : frame.menuBar()->actions()) {
        if (action->text() == title) {
            return action->menu();
        }
    }
    return nullptr;
}

// The page's first layer as it is stored in a file.
std::unique_ptr<Canvas> ReadPage(const std::string& path, ScriptedPrompter& prompter) {
    // The canvas is built apart from the running document, so what a caller reads from it comes
    // from the file on disk and not from the page in memory.
    auto canvas = std::make_unique<Canvas>(prompter);
    canvas->Init(1, 1, 5, 0);
    // This cannot be a fatal ASSERT, which Google Test allows just in functions that return void.
    // After a failed load the test is marked as failed and the canvas is still returned.
    EXPECT_TRUE(canvas->LoadPage(path)) << path;
    return canvas;
}

TEST_F(MainFrameTest, TheMenusShowEveryItemAndOnlyWhatWorksCanBeChosen) {
    ASSERT_TRUE(StartWithoutGuide());
    QStringList titles;
    for (QAction* action : Frame().menuBar()->actions()) {
        titles << action->text();
    }
    // The lists are compared whole, so the order of the menus counts as much as their names.
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "View", "Tool", "&Help"}));

    struct Expected {
        const char* popup;
        QStringList items;
    };
    const Expected menus[] = {
        {"&File",
         {"&New\tCtrl+N", "&Open...\tCtrl+O", "&Save\tCtrl+S", "Save &As...", "---",
          "Recent File (off)", "---", "E&xit"}},
        {"&Edit",
         {"&Undo\tCtrl+Z (off)", "Redo\tCtrl+Y (off)", "---", "Increase Width", "Increase Height",
          "Clear All", "---", "Preference", "&Full Screen/Window\tAlt+Enter"}},
        {"View", {"Move\tCtrl+Q", "Zoom\tCtrl+W", "Reset Position\tCtrl+E"}},
        {"Tool", {"Quick Menu\tCtrl+A"}},
        {"&Help", {"Quick Guide", "Custom Brush Guide", "---", "&About Tessel Veller"}},
    };
    for (const Expected& menu : menus) {
        QMenu* popup = Popup(Frame(), menu.popup);
        // A missing menu has to end the test here, because the next line dereferences the pointer.
        ASSERT_NE(popup, nullptr) << menu.popup;
        EXPECT_EQ(Describe(*popup), menu.items) << menu.popup;
    }
    EXPECT_TRUE(Frame().findChildren<QToolBar*>().isEmpty());
    EXPECT_EQ(Frame().findChild<QStatusBar*>(), nullptr);
}

// The actions are looked up by command and not through the menus, as some of them, such as
// kFilePrint and kEditCopy, have keys but no visible menu item.
TEST_F(MainFrameTest, EveryAcceleratorReachesItsCommandAndNoKeyIsTakenTwice) {
    ASSERT_TRUE(StartWithoutGuide());
    struct Keys {
        int command;
        QStringList keys;
        bool enabled;
    };
    // The first key of a row is the action's primary shortcut, and the order is compared too. Undo
    // and Redo are off because nothing has been painted yet.
    const Keys table[] = {
        {kFileNew, {"Ctrl+N"}, true},
        {kFileOpen, {"Ctrl+O"}, true},
        {kFileSave, {"Ctrl+S"}, true},
        {kFilePrint, {"Ctrl+P"}, false},
        {kEditUndo, {"Ctrl+Z", "Alt+Backspace"}, false},
        {kEditRedo, {"Ctrl+Y"}, false},
        {kFullScreen, {"Alt+Return", "Alt+Enter"}, true},
        {kViewMove, {"Ctrl+Q"}, true},
        {kViewZoom, {"Ctrl+W"}, true},
        {kResetPosition, {"Ctrl+E"}, true},
        {kQuickMenu, {"Ctrl+A"}, true},
        {kEditCopy, {"Ctrl+C", "Ctrl+Ins"}, false},
        {kEditCut, {"Ctrl+X", "Shift+Del"}, false},
        {kEditPaste, {"Ctrl+V", "Shift+Ins"}, false},
        {kNextPane, {"F6"}, false},
        {kPrevPane, {"Shift+F6"}, false},
    };
    for (const Keys& row : table) {
        const QAction* action = Frame().GetAction(row.command);
        ASSERT_NE(action, nullptr) << row.command;
        QStringList keys;
        for (const QKeySequence& key : action->shortcuts()) {
            // The portable form has the same spelling on every platform and in every language,
            // which lets the table hold plain strings.
            keys << key.toString(QKeySequence::PortableText);
        }
        EXPECT_EQ(keys, row.keys) << row.command;
        EXPECT_EQ(action->isEnabled(), row.enabled) << row.command;
    }
    // Two actions on one key would make Qt give the key to neither.
    QSet<QKeySequence> taken;
    // The search goes through all descendants of the window, so an action owned by the view or by
    // a menu is checked against the others too. A key listed twice on one action would also fail.
    for (const QAction* action : Frame().findChildren<QAction*>()) {
        for (const QKeySequence& key : action->shortcuts()) {
            EXPECT_FALSE(taken.contains(key)) << key.toString().toStdString();
            taken.insert(key);
        }
    }
}

TEST_F(MainFrameTest, KeysWithoutAWorkingCommandChangeNothing) {
    ASSERT_TRUE(StartWithoutGuide());
    // Qt delivers window shortcuts to the active window. Without this wait the keys could be lost,
    // and a test that expects no change would then pass for the wrong reason.
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    // The dab gives Cut, Paste or a print something to act on, so that a command which did run
    // would show in the pixel, the layer count or a question.
    Dab(QPoint(40, 40));
    const Surface& picture = *Doc().GetCanvas().GetLayer(0)->GetPicture();
    const std::uint32_t before = picture.GetPixel(40, 40);
    const QKeyCombination keys[] = {
        Qt::CTRL | Qt::Key_C,       Qt::CTRL | Qt::Key_X, Qt::CTRL | Qt::Key_V,
        Qt::SHIFT | Qt::Key_Insert, Qt::Key_F6,           Qt::CTRL | Qt::Key_P,
    };
    for (const QKeyCombination key : keys) {
        // The combination is taken apart again because keyClick wants the key and its modifiers as
        // separate arguments.
        QTest::keyClick(&Frame(), key.key(), key.keyboardModifiers());
    }
    EXPECT_TRUE(modals.Seen().empty());
    EXPECT_TRUE(prompter.Questions().empty());
    EXPECT_EQ(Doc().GetCanvas().GetLayerCount(), 1u);
    EXPECT_EQ(picture.GetPixel(40, 40), before);
    // The window starts maximized, so both window state checks compare with the state before the
    // keys.
    EXPECT_TRUE(Frame().isMaximized());
    EXPECT_FALSE(Frame().IsFullScreen());
}

TEST_F(MainFrameTest, UndoAndRedoAreEnabledExactlyWhileThereIsSomethingToDo) {
    ASSERT_TRUE(StartWithoutGuide());
    QAction* undo = Frame().GetAction(kEditUndo);
    QAction* redo = Frame().GetAction(kEditRedo);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    // Press, drag and release together make one stroke and one undo step: the single undo below is
    // enough to switch Undo off again.
    Press(Viewport(), QPoint(20, 20));
    Drag(Viewport(), QPoint(80, 60));
    Release(Viewport(), QPoint(80, 60));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    undo->trigger();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    redo->trigger();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    // The undo puts the stroke on the redo side first. Without it Redo would be off already and
    // the check after the dab would prove nothing.
    undo->trigger();
    Dab(QPoint(30, 90));
    EXPECT_FALSE(redo->isEnabled()) << "a new stroke drops what could be redone";

    // The dab left the page modified, so New will offer to save. The answer No lets it go on to an
    // empty page, and it has to be queued before the trigger because the question comes up inside
    // it.
    prompter.QueueAnswer(false);
    Frame().GetAction(kFileNew)->trigger();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
}

TEST_F(MainFrameTest, CtrlZUndoesTheLastStroke) {
    ASSERT_TRUE(StartWithoutGuide());
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    Press(Viewport(), QPoint(20, 20));
    Drag(Viewport(), QPoint(80, 60));
    Release(Viewport(), QPoint(80, 60));
    // This reference is held across undo and redo, so the test relies on the layer and its picture
    // staying the same objects while their pixels change.
    const Surface& picture = *Doc().GetCanvas().GetLayer(0)->GetPicture();
    // (50, 40) is the middle of the stroke: halfway from 20 to 80 across and from 20 to 60 down.
    // It was not pressed itself, so paint there shows that the drag drew a line. A pixel of 0 is
    // one without paint.
    ASSERT_NE(picture.GetPixel(50, 40), 0u);
    QTest::keyClick(&Frame(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(picture.GetPixel(50, 40), 0u);
    // The redo is checked for itself, and it also puts the stroke back so that Alt+Backspace has
    // something to undo.
    QTest::keyClick(&Frame(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_NE(picture.GetPixel(50, 40), 0u);
    QTest::keyClick(&Frame(), Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(picture.GetPixel(50, 40), 0u);
}

TEST_F(MainFrameTest, TheCaptionNamesThePageAfterStartNewAndOpen) {
    const std::string path = WritePageFile("sketch.tif");
    ASSERT_TRUE(StartWithoutGuide());
    EXPECT_EQ(Frame().windowTitle(), "Untitled - Tessel Veller 1.0");

    // The path is queued before Open is triggered, since the chooser is asked during the trigger.
    // No answer is queued, as nothing is painted here that a save question could protect.
    chooser.QueuePath(path);
    Frame().GetAction(kFileOpen)->trigger();
    EXPECT_EQ(Frame().windowTitle(), "sketch.tif - Tessel Veller 1.0");

    Frame().GetAction(kFileNew)->trigger();
    EXPECT_EQ(Frame().windowTitle(), "Untitled - Tessel Veller 1.0");
}

TEST_F(MainFrameTest, TheCaptionShowsAFileNameAsItIs) {
    // Qt would take "[*]" for the place of a modified mark and leave it out.
    const std::string path = WritePageFile("draft[*].tif");
    // A path given at the start is opened as the first page, so this test needs no file dialog.
    ASSERT_TRUE(StartWithoutGuide(path));
    ASSERT_TRUE(ShowAndWait(&Frame()));
    // The title is read from the native window, after the window is shown, because the "[*]"
    // handling takes place on the way there. The widget's windowTitle() would return the string
    // just as it was set.
    EXPECT_EQ(Frame().windowHandle()->title().toStdString(), "draft[*].tif - Tessel Veller 1.0");
}

TEST_F(MainFrameTest, OpenPaintSaveWritesTheOpenedFileWithoutADialog) {
    const std::string path = WritePageFile("sketch.tif");
    ASSERT_TRUE(StartWithoutGuide());
    chooser.QueuePath(path);
    Frame().GetAction(kFileOpen)->trigger();

    // The count is checked fatally because the next line takes the first element.
    ASSERT_EQ(chooser.Offered().size(), 1u);
    const FileDialogOptions& offered = chooser.Offered()[0];
    EXPECT_EQ(offered.mode, FileDialogMode::Open);
    EXPECT_STREQ(offered.defaultExtension, "tif");
    EXPECT_STREQ(offered.initialName, "*.tif");
    EXPECT_TRUE(offered.confirmChoice) << "only existing files may be chosen";
    EXPECT_EQ(QtFileChooser::QtFilters(offered.filter),
              (QStringList{"TIFF Files (*.tif *.tiff)", "All Files (*.*)"}));
    EXPECT_EQ(Doc().GetCurrentFilePath(), path);
    EXPECT_FALSE(Doc().IsModified());
    // 200 is the width of the page in the test file, so the view has taken its size from the
    // opened page.
    EXPECT_EQ(Frame().GetView()->GetGeometry().pageWidth, 200);

    Dab(QPoint(100, 100));
    EXPECT_TRUE(Doc().IsModified());
    Frame().GetAction(kFileSave)->trigger();
    // The count is still the one from Open, which means Save used the path that Open had stored.
    EXPECT_EQ(chooser.Offered().size(), 1u) << "Save after Open asked for a file";
    EXPECT_FALSE(Doc().IsModified());
    // After a save the caption holds the whole path, while after Open it holds the file name
    // alone.
    EXPECT_EQ(Frame().windowTitle(), QString::fromStdString(path) + " - Tessel Veller 1.0");
    // Reading back uses a prompter of its own, so anything asked or told while loading stays out
    // of the fixture's records. It is declared first because the canvas is built on a reference to
    // it.
    ScriptedPrompter readPrompter;
    EXPECT_NE(ReadPage(path, readPrompter)->GetLayer(0)->GetPicture()->GetPixel(100, 100), 0u);
}

TEST_F(MainFrameTest, CancellingOpenChangesNothing) {
    ASSERT_TRUE(StartWithoutGuide());
    // The unsaved dab matters twice: it must survive the cancel, and it would bring up the save
    // question if Open went on.
    Dab(QPoint(20, 20));
    chooser.QueueCancel();
    Frame().GetAction(kFileOpen)->trigger();
    EXPECT_EQ(chooser.Offered().size(), 1u);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Doc().GetCurrentFilePath().empty());
    EXPECT_NE(Doc().GetCanvas().GetLayer(0)->GetPicture()->GetPixel(20, 20), 0u);
    // The page is modified, yet a cancelled dialog must end Open before any offer to save.
    EXPECT_TRUE(prompter.Questions().empty());
    EXPECT_TRUE(app->GetRecentFiles().GetPaths().empty());
    EXPECT_EQ(Frame().windowTitle(), "Untitled - Tessel Veller 1.0");
}

TEST_F(MainFrameTest, AFailedOpenKeepsTheCurrentFile) {
    const std::string path = WritePageFile("sketch.tif");
    ASSERT_TRUE(StartWithoutGuide(path));
    // This name lies in the test's directory but no file was written for it, so the chooser
    // returns a path that cannot be loaded.
    chooser.QueuePath(dir.File("gone.tif"));
    Frame().GetAction(kFileOpen)->trigger();
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Failed to open document."});
    EXPECT_EQ(Doc().GetCurrentFilePath(), path);
    // The file given at the start counts as a recent file, and the path that failed is not added
    // to it.
    EXPECT_EQ(app->GetRecentFiles().GetPaths(), std::vector<std::string>{path});
}

TEST_F(MainFrameTest, ARecentFileOpensAndSaveWritesToIt) {
    const std::string first = WritePageFile("first.tif");
    const std::string second = WritePageFile("second.tif");
    ASSERT_TRUE(StartWithoutGuide());
    chooser.QueuePath(first);
    Frame().GetAction(kFileOpen)->trigger();
    chooser.QueuePath(second);
    Frame().GetAction(kFileOpen)->trigger();
    // The bytes are taken after both files have been opened, so the later comparison covers what
    // the recent file and Save do.
    const std::vector<std::uint8_t> secondBytes = ReadBytes(second);

    QMenu* file = Popup(Frame(), "&File");
    ASSERT_NE(file, nullptr);
    const QStringList items = Describe(*file);
    // An empty list gives 8 lines, one of them the disabled "Recent File". Two recent files take
    // the place of that line, so 8 - 1 + 2 = 9, and they stand at 5 and 6 after the separator at
    // 4.
    ASSERT_EQ(items.size(), 9);
    EXPECT_EQ(items[5], QString::fromStdString(RecentFileList::MenuCaption(0, second)));
    EXPECT_EQ(items[6], QString::fromStdString(RecentFileList::MenuCaption(1, first)));
    // Just the ends of the caption are compared here, so the test does not depend on how the
    // directories between them are written. The number after "&" is the index plus one.
    EXPECT_TRUE(items[5].startsWith("&1 /") && items[5].endsWith("/second.tif"))
        << items[5].toStdString();
    EXPECT_TRUE(items[6].startsWith("&2 /") && items[6].endsWith("/first.tif"))
        << items[6].toStdString();

    // The newest file comes first, so index 1 is the one opened before it.
    Frame().GetRecentFileActions().at(1)->trigger();
    EXPECT_EQ(Frame().windowTitle(), "first.tif - Tessel Veller 1.0");
    EXPECT_EQ(Doc().GetCurrentFilePath(), first);
    Dab(QPoint(120, 60));
    Frame().GetAction(kFileSave)->trigger();
    // Both dialogs belong to the two Opens above.
    EXPECT_EQ(chooser.Offered().size(), 2u) << "Save asked for a file";
    ScriptedPrompter readPrompter;
    EXPECT_NE(ReadPage(first, readPrompter)->GetLayer(0)->GetPicture()->GetPixel(120, 60), 0u);
    EXPECT_EQ(ReadBytes(second), secondBytes) << "the other recent file was written";
    // Opening a listed file moves it to the front and adds no second entry: {second, first}
    // becomes {first, second}.
    EXPECT_EQ(app->GetRecentFiles().GetPaths(), (std::vector<std::string>{first, second}));

    // The list is kept for the next run.
    ASSERT_TRUE(Restart());
    EXPECT_EQ(app->GetRecentFiles().GetPaths(), (std::vector<std::string>{first, second}));
    // The window of the new run has built its menu actions from the stored list.
    EXPECT_EQ(Frame().GetRecentFileActions().size(), 2);
}

TEST_F(MainFrameTest, ARecentFileThatCannotBeOpenedLeavesTheList) {
    const std::string first = WritePageFile("first.tif");
    const std::string second = WritePageFile("second.tif");
    ASSERT_TRUE(StartWithoutGuide(first));
    chooser.QueuePath(second);
    Frame().GetAction(kFileOpen)->trigger();
    // The file is removed after it got into the list, which now is {second, first}. The entry at
    // index 1 therefore names a file that no longer exists.
    std::filesystem::remove(first);

    Frame().GetRecentFileActions().at(1)->trigger();
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Failed to open document."});
    // The failed open leaves the document on the file it had, and just the entry that failed goes
    // from the list.
    EXPECT_EQ(Doc().GetCurrentFilePath(), second);
    EXPECT_EQ(app->GetRecentFiles().GetPaths(), std::vector<std::string>{second});
    EXPECT_EQ(Frame().GetRecentFileActions().size(), 1);
}

// The limit is on the whole window, frame included (it once held for the inside only, so the
// frame made the window larger than the limit).
TEST_F(MainFrameTest, TheWindowMayGrowToTheScreenAndSomeMore) {
    ASSERT_TRUE(StartWithoutGuide());
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QMargins frame = Frame().windowHandle()->frameMargins();
    ASSERT_FALSE(frame.isNull()) << "the offscreen platform draws a frame of its own";
    // Qt's maximum size is that of the inside of a window, so the frame is added back before
    // comparing. On a screen of 800 x 600 the whole window may be 820 x 700; with a frame of 2 on
    // each side the inside may be 816 x 696.
    EXPECT_EQ(Frame().maximumSize().grownBy(frame), screen + QSize(20, 100));
}

TEST_F(MainFrameTest, TheFullScreenPlacementPutsTheViewOverTheScreenAndBack) {
    ASSERT_TRUE(StartWithoutGuide());
    EXPECT_FALSE(Frame().IsFullScreen());
    // The window starts maximized. It needs an ordinary geometry first, or there would be no
    // distinct rectangle to save and return to.
    Frame().showNormal();
    const QRect window(60, 40, 500, 400);
    Frame().setGeometry(window);
    // A geometry change can take effect through later events, so it is waited for. Entering full
    // screen too early could save the old rectangle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frame().geometry() == window; }));

    Frame().EnterFullScreenPlacement();
    EXPECT_TRUE(Frame().IsFullScreen());
    EXPECT_EQ(Frame().GetSavedFrameRect(), window);
    const CvellView& view = *Frame().GetView();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // It is the view that must match the screen, not the window: the menu bar and the frame around
    // the view make the window itself larger.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.size() == screen; }))
        << view.width() << " x " << view.height();
    // The view's corner goes to the screen's; the offscreen platform keeps a window's frame on
    // the screen, which may move the window back by its frame's width.
    const QPoint corner = view.mapToGlobal(QPoint(0, 0));
    const QMargins frame = Frame().windowHandle()->frameMargins();
    // With a left margin of 2, for example, a corner at x = 0, 1 or 2 is accepted. The same holds
    // for y and the top margin.
    EXPECT_TRUE(corner.x() >= 0 && corner.x() <= frame.left()) << corner.x();
    EXPECT_TRUE(corner.y() >= 0 && corner.y() <= frame.top()) << corner.y();

    Frame().LeaveFullScreenPlacement();
    EXPECT_FALSE(Frame().IsFullScreen());
    // The window returns to the very rectangle that was saved on entering.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Frame().geometry() == window; }));
}

TEST_F(MainFrameTest, TheHelpItemsShowTheirDialogsOverTheWindow) {
    ASSERT_TRUE(StartWithoutGuide());
    std::vector<QWidget*> owners;
    for (int i = 0; i < 2; ++i) {
        // One handler is queued for each dialog before anything is triggered, because a modal
        // dialog holds up the trigger until it is closed. The handler notes the parent while the
        // dialog is open and then accepts it, which lets the trigger return.
        modals.Queue([&](QDialog& dialog) {
            owners.push_back(dialog.parentWidget());
            dialog.accept();
        });
    }
    Frame().GetAction(kCustomBrushGuide)->trigger();
    Frame().GetAction(kAppAbout)->trigger();
    EXPECT_EQ(modals.Seen(), (std::vector<std::string>{"tv::CQuickCBGuide", "tv::CAboutDialog"}));
    // The window as parent keeps each dialog above it; a dialog without a parent would show as
    // null here.
    EXPECT_EQ(owners, (std::vector<QWidget*>{&Frame(), &Frame()}));
}

TEST_F(MainFrameTest, ExitOffersToSaveAModifiedPage) {
    ASSERT_TRUE(StartWithoutGuide());
    Dab(QPoint(20, 20));
    // No means to go on without saving, so Exit asks once and still closes the window.
    prompter.QueueAnswer(false);
    Frame().GetAction(kAppExit)->trigger();
    EXPECT_EQ(prompter.Questions(), std::vector<std::string>{"Save current file first?"});
    EXPECT_FALSE(Frame().isVisible());
}

// One run of a command of the view, from its menu item or its key, seen from outside: what it
// asks, the file dialogs it offers, the undo steps and the zoom it leaves. A route that ran the
// command twice would ask twice, offer two dialogs or take two steps.
struct ViewCommandCase {
    const char* name;
    int command;
    // Pressed on the window; without keys the menu item is chosen.
    const char* keys = nullptr;
    // The defaults describe a command that leaves the page alone: one dab before it, then one undo
    // step, no redo step and a zoom of 100. A case names just the values in which it differs.
    int dabsBefore = 1;
    int undosBefore = 0;
    bool zoomedBefore = false;
    std::vector<std::string> questions = {};
    std::size_t dialogs = 0;
    int undoCount = 1;
    int redoCount = 0;
    int zoom = 100;
};

// A failing case is named, not dumped as bytes.
void PrintTo(const ViewCommandCase& c, std::ostream* out) { *out << c.name; }

// ShellFixture already brings the Google Test base class, so the parameter comes in through
// WithParamInterface. TestWithParam would add that base a second time.
class ViewCommandTest : public ShellFixture,
                        public ::testing::WithParamInterface<ViewCommandCase> {};

TEST_P(ViewCommandTest, RunsItsCommandOnce) {
    const ViewCommandCase& c = GetParam();
    ASSERT_TRUE(StartWithoutGuide());
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    for (int i = 0; i < c.dabsBefore; ++i) {
        // The dabs lie 30 apart, at x = 20 and x = 50 for two of them, and each one is an undo
        // step of its own.
        Dab(QPoint(20 + 30 * i, 20));
    }
    for (int i = 0; i < c.undosBefore; ++i) {
        Frame().GetAction(kEditUndo)->trigger();
    }
    CvellView& view = *Frame().GetView();
    if (c.zoomedBefore) {
        // In zoom mode a drag of 10 to the right takes the zoom from 100 to 110. The assertion
        // below makes sure of it, or a reset to 100 would have nothing to undo.
        view.SetMode(ViewMode::ModeZoom);
        Press(Viewport(), QPoint(100, 100));
        Drag(Viewport(), QPoint(110, 100));
        Release(Viewport(), QPoint(110, 100));
        ASSERT_EQ(view.GetGeometry().zoom, 110);
    }

    QAction* action = Frame().GetAction(c.command);
    ASSERT_NE(action, nullptr);
    // A disabled action would not run its command, so the test stops here and does not go on to
    // fail with misleading counts.
    ASSERT_TRUE(action->isEnabled());
    if (c.keys != nullptr) {
        // The key goes to the window and must find its action through Qt's shortcuts, while the
        // other branch triggers the action itself.
        QTest::keySequence(&Frame(), QKeySequence(QString::fromUtf8(c.keys)));
    } else {
        action->trigger();
    }
    EXPECT_EQ(prompter.Questions(), c.questions);
    EXPECT_EQ(chooser.Offered().size(), c.dialogs);
    const UndoHistory& history = *Doc().GetCanvas().GetUndoHistory();
    // Two dabs and one undo leave 1 and 1; an undo run twice would leave 0 and 2. For redo, two
    // dabs and two undos give 0 and 2, and one redo makes that 1 and 1; run twice it would give 2
    // and 0.
    EXPECT_EQ(history.GetUndoCount(), c.undoCount);
    EXPECT_EQ(history.GetRedoCount(), c.redoCount);
    EXPECT_EQ(view.GetGeometry().zoom, c.zoom);
}

// Questions are answered No and file dialogs cancelled.
INSTANTIATE_TEST_SUITE_P(
    Commands, ViewCommandTest,
    ::testing::Values(
        ViewCommandCase{.name = "NewByKeyOffersToSaveOnce",
                        .command = kFileNew,
                        .keys = "Ctrl+N",
                        .questions = {"Save current file first?"},
                        .undoCount = 0},
        ViewCommandCase{.name = "OpenByKeyOffersOneDialog",
                        .command = kFileOpen,
                        .keys = "Ctrl+O",
                        .dialogs = 1},
        ViewCommandCase{
            .name = "OpenFromTheMenuOffersOneDialog", .command = kFileOpen, .dialogs = 1},
        ViewCommandCase{.name = "SaveByKeyOfAnUntitledPageOffersOneDialog",
                        .command = kFileSave,
                        .keys = "Ctrl+S",
                        .dialogs = 1},
        ViewCommandCase{.name = "SaveAsOffersOneDialog", .command = kFileSaveAs, .dialogs = 1},
        ViewCommandCase{.name = "IncreaseWidthAsksOnce",
                        .command = kIncreasePageWidth,
                        .questions = {"Increase Page Width?"}},
        ViewCommandCase{.name = "IncreaseHeightAsksOnce",
                        .command = kIncreasePageHeight,
                        .questions = {"Increase Page Height?"}},
        ViewCommandCase{.name = "UndoByKeyTakesOneStep",
                        .command = kEditUndo,
                        .keys = "Ctrl+Z",
                        .dabsBefore = 2,
                        .undoCount = 1,
                        .redoCount = 1},
        ViewCommandCase{.name = "UndoByAltBackspaceTakesOneStep",
                        .command = kEditUndo,
                        .keys = "Alt+Backspace",
                        .dabsBefore = 2,
                        .undoCount = 1,
                        .redoCount = 1},
        ViewCommandCase{.name = "UndoFromTheMenuTakesOneStep",
                        .command = kEditUndo,
                        .dabsBefore = 2,
                        .undoCount = 1,
                        .redoCount = 1},
        ViewCommandCase{.name = "RedoByKeyTakesOneStep",
                        .command = kEditRedo,
                        .keys = "Ctrl+Y",
                        .dabsBefore = 2,
                        .undosBefore = 2,
                        .undoCount = 1,
                        .redoCount = 1},
        ViewCommandCase{.name = "ResetPositionByKeyGoesBackTo100",
                        .command = kResetPosition,
                        .keys = "Ctrl+E",
                        .zoomedBefore = true}),
    CaseName{});

TEST_F(MainFrameTest, BrushSelectorFromTheQuickMenuKeepsItsCustomBrushesAcrossARestart) {
    ASSERT_TRUE(StartWithoutGuide());
    CvellBrushSelectorDialog* selector = Frame().GetView()->GetBrushSelector();
    ASSERT_NE(selector, nullptr);
    // The selector exists from the start and is merely hidden, so it can be asked for its brush
    // before it has been shown.
    EXPECT_FALSE(selector->isVisible());
    EXPECT_EQ(selector->GetSelectedBrushId(), 4001);
    EXPECT_EQ(Doc().GetCanvas().GetPenState().GetKind(), Pencil);

    // Another mode is set first, so that the change to paint mode made by the button can be seen.
    Frame().GetView()->SetMode(ViewMode::ModeMove);
    Frame().GetView()->ShowQuickMenu(true);
    QTest::mouseClick(Frame().GetView()->GetQuickMenu()->GetButton(ActionBrushSelector),
                      Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(selector));
    EXPECT_EQ(Frame().GetView()->GetState().mode, ViewMode::ModePaint);

    // A tuned Marker kept with Add is the application's slot 0 and comes back at the next start.
    selector->SelectBrush(4011);
    // Add keeps the pen as it stands and not the preset of 4011: the stored brush gets its kind
    // from the selection and its tip size from this line. The size is therefore changed after the
    // selection and before the click.
    Doc().GetCanvas().GetPenState().SetParam(kMaxTipSize, 31);
    QTest::mouseClick(selector->GetAddButton(), Qt::LeftButton);
    EXPECT_EQ(app->GetBrushes().GetCustomBrush(0).GetKind(), Pen);
    ASSERT_TRUE(Restart());
    // The restart replaces the window, so the selector must be fetched again and the old pointer
    // not used any more.
    selector = Frame().GetView()->GetBrushSelector();
    // Button 4500 is the one that shows custom slot 0.
    EXPECT_FALSE(selector->FindButton(4500)->IsEmpty());
    EXPECT_EQ(selector->FindButton(4500)->GetBrush().GetParam(kMaxTipSize), 31);
    EXPECT_EQ(selector->GetSelectedBrushId(), 4001) << "every start begins with 2B Pencil";
    // The stored size of 31 stays in its slot, and the pen itself starts again with the pencil's
    // 3.
    EXPECT_EQ(Doc().GetCanvas().GetPenState().GetParam(kMaxTipSize), 3);
}

}  // namespace
}  // namespace tv
