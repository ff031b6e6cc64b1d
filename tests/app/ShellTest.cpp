/*
 * Starts the application against a temporary settings store and scripted answers, then drives it
 * through menu actions, keys and mouse strokes on the view. A test stores settings or writes a
 * page file first, calls Start, queues the answers a command will need, triggers it and then reads
 * the document, the frame and what was asked. Answers have to be queued before the trigger,
 * because the command runs inside that call.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <filesystem>
#include <memory>
#include <string>

#include "AppNames.h"
#include "CMainFrame.h"
#include "CvellApp.h"
#include "CvellDoc.h"
#include "QtFileChooser.h"
#include "QtTestEnvironment.h"
#include "ScriptedFileChooser.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"

namespace tv {
namespace {

// Each test starts from an empty settings store of its own.
class ShellTest : public ::testing::Test {
protected:
    // The store is redirected before the application makes its QSettings, since setPath has no
    // effect on objects that already exist. dir is a member, so it is ready when this body runs.
    ShellTest() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(dir.Path().string()));
    }

    // Puts one value under the program's section. The local QSettings writes its pending change
    // when it is destroyed on return, so a Start that follows finds the value; a call after Start
    // comes too late.
    static void StoreSetting(const char* key, const QVariant& value) {
        QSettings store(kCompanyKey, kDisplayName);
        store.setValue(QString(kSettingsSection) + "/" + key, value);
    }

    // Makes the application and returns what InitInstance says, false when the start failed. The
    // first argument is the program name, so a file to open goes second.
    bool Start(const QStringList& arguments = {"tesselveller"}) {
        app = std::make_unique<CvellApp>(prompter, chooser);
        return app->InitInstance(arguments);
    }
    // Frame, Doc and Viewport dereference app, so they are usable only after Start has made it.
    CMainFrame& Frame() { return *app->GetMainFrame(); }
    CvellDoc& Doc() { return *app->GetDocument(); }
    QWidget* Viewport() { return Frame().GetView()->viewport(); }

    // A layered page file of 200 x 150 with one black mark, written by a document of its own.
    std::string WritePageFile(const std::string& name) {
        // The other document has its own prompter and chooser, so nothing it asks or reports shows
        // up in the lists that the test checks.
        DocumentSettings settings{200, 150, 5, 5};
        ScriptedPrompter otherPrompter;
        ScriptedFileChooser otherChooser;
        CvellDoc other(settings, otherPrompter, otherChooser);
        other.OnNewDocument();
        EXPECT_TRUE(other.GetCanvas().AddLayer());
        // Opaque black gives a nonzero pixel, where an unpainted one reads 0. The mark covers
        // pixel 6, 6, which the command-line test looks at after loading.
        other.GetCanvas().GetPictureAgent(0)->FillRectangleI(MakeColor(255, 0, 0, 0), 5, 5, 3, 3);
        const std::string path = dir.File(name);
        EXPECT_TRUE(other.OnSaveDocument(path));
        return path;
    }

    ScriptedPrompter prompter;
    ScriptedFileChooser chooser;
    TempDir dir;
    // Declared last so that it is destroyed first: the application goes on using the prompter and
    // the chooser it was given, and they have to outlive it.
    std::unique_ptr<CvellApp> app;
};

TEST_F(ShellTest, AnEmptyStoreGivesTheDefaults) {
    ASSERT_TRUE(Start());
    const DocumentSettings& settings = app->GetSettings();
    EXPECT_EQ(settings.maxPageWidth, 1024);
    EXPECT_EQ(settings.maxPageHeight, 1024);
    EXPECT_EQ(settings.maxLayerNum, 100);
    EXPECT_EQ(settings.maxNumUndo, 30);
    EXPECT_EQ(app->GetShowQuickStart(), 1);
    EXPECT_EQ(Doc().GetPageSize(), (PageSize{1024, 1024}));
    EXPECT_EQ(Doc().GetCanvas().GetCapacity(), 100u);
    EXPECT_EQ(Doc().GetCanvas().GetUndoHistory()->GetCapacity(), 30);
}

TEST_F(ShellTest, StoredSettingsAreReadAndKeptWithinBounds) {
    StoreSetting("maxPageWidth", 640);
    StoreSetting("maxPageHeight", 480);
    // Three ways a stored value can be off: 0 is raised to the least allowed 1, text falls back to
    // the default 30, and 7 comes out as the plain switch value 1.
    StoreSetting("maxLayerNum", 0);
    StoreSetting("maxNumUndo", "many");
    StoreSetting("showQuickStart", 7);
    ASSERT_TRUE(Start());
    const DocumentSettings& settings = app->GetSettings();
    EXPECT_EQ(settings.maxPageWidth, 640);
    EXPECT_EQ(settings.maxPageHeight, 480);
    EXPECT_EQ(settings.maxLayerNum, 1) << "below the least the program stores";
    EXPECT_EQ(settings.maxNumUndo, 30) << "not a number";
    EXPECT_EQ(app->GetShowQuickStart(), 1);
    EXPECT_EQ(Doc().GetPageSize(), (PageSize{640, 480}));
}

TEST_F(ShellTest, TheFrameHasTheCaptionTheMenusAndNoBars) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().windowTitle(), "Untitled - Tessel Veller 1.0");
    EXPECT_TRUE(Frame().findChildren<QToolBar*>().isEmpty());
    EXPECT_EQ(Frame().findChild<QStatusBar*>(), nullptr);

    QStringList menus;
    for (QAction* action : Frame().menuBar()->actions()) {
        menus << action->text();
    }
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit"}));
    struct Item {
        MenuCommand command;
        const char* caption;
        // Compared as a list, so the order counts: for Undo, Ctrl+Z has to come first. An empty
        // list means the command has no shortcut.
        QList<QKeySequence> shortcuts;
    };
    const Item items[] = {
        {kFileNew, "&New", {QKeySequence("Ctrl+N")}},
        {kFileOpen, "&Open...", {QKeySequence("Ctrl+O")}},
        {kFileSave, "&Save", {QKeySequence("Ctrl+S")}},
        {kFileSaveAs, "Save &As...", {}},
        {kAppExit, "E&xit", {}},
        {kEditUndo, "&Undo", {QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")}},
        {kEditRedo, "Redo", {QKeySequence("Ctrl+Y")}},
        {kIncreasePageWidth, "Increase Width", {}},
        {kIncreasePageHeight, "Increase Height", {}},
    };
    for (const Item& item : items) {
        QAction* action = Frame().GetAction(item.command);
        ASSERT_NE(action, nullptr) << item.caption;
        EXPECT_EQ(action->text(), item.caption);
        EXPECT_EQ(action->shortcuts(), item.shortcuts) << item.caption;
    }
}

TEST_F(ShellTest, UndoAndRedoAreEnabledExactlyWhileThereIsSomethingToDo) {
    ASSERT_TRUE(Start());
    QAction* undo = Frame().GetAction(kEditUndo);
    QAction* redo = Frame().GetAction(kEditRedo);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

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

    // Undoing first leaves a step to redo, so the stroke that follows has something to drop.
    undo->trigger();
    Press(Viewport(), QPoint(30, 90));
    Release(Viewport(), QPoint(30, 90));
    EXPECT_FALSE(redo->isEnabled()) << "a new stroke drops what could be redone";

    // The page is modified at this point, so New asks about saving; false declines and lets the
    // new page, with its empty history, replace it.
    prompter.QueueAnswer(false);
    Frame().GetAction(kFileNew)->trigger();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
}

TEST_F(ShellTest, CtrlZUndoesTheLastStroke) {
    ASSERT_TRUE(Start());
    // Shortcuts are matched only in an active window, so the test waits for activation before it
    // sends keys.
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    Press(Viewport(), QPoint(20, 20));
    Drag(Viewport(), QPoint(80, 60));
    Release(Viewport(), QPoint(80, 60));
    const Surface& picture = *Doc().GetCanvas().GetLayer(0)->GetPicture();
    // 50, 40 is the midpoint of the line from 20, 20 to 80, 60, so the drag has to paint it. The
    // same reference is read after each undo and redo, which relies on the layer keeping its
    // picture object.
    ASSERT_NE(picture.GetPixel(50, 40), 0u);
    QTest::keyClick(&Frame(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(picture.GetPixel(50, 40), 0u);
    QTest::keyClick(&Frame(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_NE(picture.GetPixel(50, 40), 0u);
    QTest::keyClick(&Frame(), Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(picture.GetPixel(50, 40), 0u);
}

TEST_F(ShellTest, OpenThroughTheFrameMakesTheFileCurrent) {
    const std::string path = WritePageFile("sketch.tif");
    ASSERT_TRUE(Start());
    chooser.QueuePath(path);
    Frame().GetAction(kFileOpen)->trigger();

    ASSERT_EQ(chooser.Offered().size(), 1u);
    EXPECT_EQ(chooser.Offered()[0].mode, FileDialogMode::Open);
    EXPECT_EQ(QtFileChooser::QtFilters(chooser.Offered()[0].filter),
              (QStringList{"TIFF Files (*.tif *.tiff)", "All Files (*.*)"}));
    EXPECT_EQ(Frame().windowTitle(), "sketch.tif - Tessel Veller 1.0");
    EXPECT_EQ(Doc().GetCurrentFilePath(), path);
    EXPECT_EQ(Frame().GetView()->GetGeometry().pageWidth, 200);

    Press(Viewport(), QPoint(100, 100));
    Release(Viewport(), QPoint(100, 100));
    Frame().GetAction(kFileSave)->trigger();
    EXPECT_EQ(chooser.Offered().size(), 1u) << "Save after Open asked for a file";
    EXPECT_FALSE(Doc().IsModified());
    // After Open the caption showed the bare file name; after Save it shows the full path.
    EXPECT_EQ(Frame().windowTitle(), QString::fromStdString(path) + " - Tessel Veller 1.0");
}

TEST_F(ShellTest, CancellingOpenChangesNothing) {
    ASSERT_TRUE(Start());
    Press(Viewport(), QPoint(20, 20));
    Release(Viewport(), QPoint(20, 20));
    chooser.QueueCancel();
    Frame().GetAction(kFileOpen)->trigger();
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Doc().GetCurrentFilePath().empty());
    // The page is modified, yet nothing is asked: a cancelled chooser ends the command before the
    // question about saving.
    EXPECT_TRUE(prompter.Questions().empty());
    EXPECT_EQ(Frame().windowTitle(), "Untitled - Tessel Veller 1.0");
}

TEST_F(ShellTest, AFileOnTheCommandLineBecomesTheCurrentFile) {
    const std::string path = WritePageFile("given.tif");
    const std::filesystem::path relative = std::filesystem::relative(path);
    ASSERT_TRUE(Start({"tesselveller", QString::fromStdString(relative.string())}));
    EXPECT_EQ(Frame().windowTitle(), "given.tif - Tessel Veller 1.0");
    EXPECT_EQ(Doc().GetCurrentFilePath(), path) << "the current file is held as a full path";
    EXPECT_EQ(Doc().GetPageSize(), (PageSize{200, 150}));
    EXPECT_NE(Doc().GetCanvas().GetLayer(0)->GetPicture()->GetPixel(6, 6), 0u);
}

TEST_F(ShellTest, AnUnreadableFileOnTheCommandLineEndsTheProgram) {
    EXPECT_FALSE(Start({"tesselveller", QString::fromStdString(dir.File("missing.tif"))}));
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Failed to open document."});
}

TEST_F(ShellTest, ExitOffersToSaveAModifiedPage) {
    ASSERT_TRUE(Start());
    Press(Viewport(), QPoint(20, 20));
    Release(Viewport(), QPoint(20, 20));
    prompter.QueueAnswer(false);
    Frame().GetAction(kAppExit)->trigger();
    EXPECT_EQ(prompter.Questions(), std::vector<std::string>{"Save current file first?"});
    EXPECT_FALSE(Frame().isVisible());
}

}  // namespace
}  // namespace tv
