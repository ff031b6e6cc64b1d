// What the main window does so that a page is not lost: a save the user asked for and that did
// not happen stops Exit, the close button and a recent file; a failed open leaves a page the
// view shows at its own size and that Save does not write over the old file; a dropped file
// opens as Open would open it.

#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "ShellFixture.h"
#include "support/CaseName.h"
#include "support/FileBytes.h"
#include "support/StoredLayerCount.h"

namespace tv {
namespace {

constexpr const char* kSaveFirst = "Save current file first?";

class PageKeepingTest : public ShellFixture {
protected:
    // A modified page whose save, asked for, is then cancelled in the Save As dialog.
    void PaintAndCancelTheOfferedSave() {
        Dab(QPoint(30, 30));
        ASSERT_TRUE(Doc().IsModified());
        prompter.QueueAnswer(true);
        chooser.QueueCancel();
    }
    void ExpectThePageKept() {
        EXPECT_EQ(prompter.Questions(), std::vector<std::string>{kSaveFirst});
        ASSERT_EQ(Doc().GetCanvas().GetLayerCount(), 1u);
        EXPECT_NE(Doc().GetCanvas().GetLayer(0)->GetPicture()->GetPixel(30, 30), 0u);
        EXPECT_TRUE(Doc().IsModified());
    }
};

struct CloseRoute {
    const char* name;
    void (*close)(CMainFrame& frame);
};

// File, Exit and the window manager's close button, which Qt delivers as a close of the window.
const CloseRoute kCloseRoutes[] = {
    {"Exit", [](CMainFrame& frame) { frame.GetAction(kAppExit)->trigger(); }},
    {"CloseButton", [](CMainFrame& frame) { frame.close(); }},
};

// A failing case is named, not dumped as bytes.
void PrintTo(const CloseRoute& route, std::ostream* out) { *out << route.name; }

class CloseRouteTest : public PageKeepingTest, public ::testing::WithParamInterface<CloseRoute> {};

TEST_P(CloseRouteTest, AnOfferedSaveThatIsCancelledKeepsTheWindowAndThePage) {
    ASSERT_TRUE(StartWithoutGuide());
    PaintAndCancelTheOfferedSave();

    GetParam().close(Frame());

    ExpectThePageKept();
    EXPECT_EQ(chooser.Offered().size(), 1u);
    EXPECT_TRUE(Frame().isVisible()) << "the window closed with its page unsaved";
}

INSTANTIATE_TEST_SUITE_P(Routes, CloseRouteTest, ::testing::ValuesIn(kCloseRoutes), CaseName());

TEST_F(PageKeepingTest, ARecentFileStopsForACancelledSaveAndStaysInTheList) {
    const std::string path = WritePageFile("recent.tif");
    ASSERT_TRUE(StartWithoutGuide());
    chooser.QueuePath(path);
    Frame().GetAction(kFileOpen)->trigger();
    Frame().GetAction(kFileNew)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Doc().GetCanvas().GetLayerCount() > 0; }));
    PaintAndCancelTheOfferedSave();

    Frame().GetRecentFileActions().at(0)->trigger();

    ExpectThePageKept();
    EXPECT_EQ(Frame().windowTitle(), "Untitled - Tessel Veller 1.0");
    EXPECT_EQ(app->GetRecentFiles().GetPaths(), std::vector<std::string>{path});
}

// The file claims five layers and holds one: the load keeps what it read, at the file's size.
TEST_F(PageKeepingTest, APartlyLoadedFileIsShownAtItsSizeAndSaveAsksForAName) {
    const std::string good = WritePageFile("good.tif");
    const std::string partial = WritePageFile("partial.tif");
    ASSERT_TRUE(SetStoredLayerCount(partial, 5));
    ASSERT_TRUE(StartWithoutGuide(good));
    const std::vector<std::uint8_t> goodBytes = ReadBytes(good);
    ASSERT_TRUE(ReadBytes(partial) != goodBytes);
    // A page of another size first, so that a view left at the old size shows.
    Frame().GetAction(kFileNew)->trigger();
    ASSERT_EQ(Frame().GetView()->GetGeometry().pageWidth, 1024);
    chooser.QueuePath(good);
    Frame().GetAction(kFileOpen)->trigger();
    ASSERT_EQ(Doc().GetCurrentFilePath(), good);

    chooser.QueuePath(partial);
    Frame().GetAction(kFileOpen)->trigger();

    EXPECT_FALSE(prompter.Texts().empty()) << "the failure was not told";
    EXPECT_EQ(Frame().windowTitle(), "Untitled - Tessel Veller 1.0");
    EXPECT_TRUE(Doc().GetCurrentFilePath().empty());
    EXPECT_EQ(Doc().GetPageSize(), (PageSize{200, 150}));
    EXPECT_EQ(Doc().GetCanvas().GetPageWidth(), 200u);
    EXPECT_EQ(Frame().GetView()->GetGeometry().pageWidth, 200);
    EXPECT_EQ(Frame().GetView()->GetGeometry().pageHeight, 150);

    chooser.QueueCancel();
    Frame().GetAction(kFileSave)->trigger();
    EXPECT_EQ(chooser.Offered().size(), 3u) << "Save did not ask for a name";
    EXPECT_EQ(ReadBytes(good), goodBytes) << "the file opened before was written over";
}

// A file dropped on the window, as a file manager sends it.
bool DropOn(QWidget& target, const QMimeData& data) {
    const QPoint point(100, 100);
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

TEST_F(PageKeepingTest, ADroppedFileOpensAfterTheSaveQuestion) {
    const std::string path = WritePageFile("dropped.tif");
    ASSERT_TRUE(StartWithoutGuide());
    Dab(QPoint(30, 30));
    prompter.QueueAnswer(false);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});

    ASSERT_TRUE(DropOn(Frame(), data));

    EXPECT_TRUE(QTest::qWaitFor([this] {
        return Frame().windowTitle() == "dropped.tif - Tessel Veller 1.0";
    })) << Frame().windowTitle().toStdString();
    EXPECT_EQ(prompter.Questions(), std::vector<std::string>{kSaveFirst});
    EXPECT_EQ(Doc().GetCurrentFilePath(), path);
    EXPECT_EQ(Frame().GetView()->GetGeometry().pageWidth, 200);
    EXPECT_EQ(app->GetRecentFiles().GetPaths(), std::vector<std::string>{path});
}

TEST_F(PageKeepingTest, DroppedDataWithoutALocalFileIsRefused) {
    ASSERT_TRUE(StartWithoutGuide());
    QMimeData text;
    text.setText("not a file");
    QMimeData remote;
    remote.setUrls({QUrl("https://example.org/page.tif")});

    EXPECT_FALSE(DropOn(Frame(), text));
    EXPECT_FALSE(DropOn(Frame(), remote));
    QTest::qWait(50);
    EXPECT_EQ(Frame().windowTitle(), "Untitled - Tessel Veller 1.0");
    EXPECT_TRUE(prompter.Texts().empty());
}

}  // namespace
}  // namespace tv
