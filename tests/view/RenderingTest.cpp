/*
 * Checks what the view paints by opening it through the ViewTest fixture, driving it with mouse
 * drags, scroll bars and actions, and comparing single pixels. Pixels are read at three stages: a
 * layer's own picture, the composed page and the window picture; two tests also grab the widget to
 * see that the window picture reaches the screen. Content comes from Stroke, which goes through
 * the view's input, or from FillLayer, which puts a known rectangle of colour at a known place. A
 * table of cases then runs view actions and counts the questions, dialogs, undo steps and zoom
 * that one run leaves.
 */
#include <QImage>

#include <cmath>

#include "ViewTestFixture.h"
#include "resources/ResourceIds.h"
#include "support/CaseName.h"
#include "toolwindows/ResourceImages.h"

namespace tv {
namespace {

TEST_F(ViewTest, FirstPaintMakesOneLayerLabelledWithTheLayerPicture) {
    Open();
    ASSERT_EQ(GetCanvas().GetLayerCount(), 1u);
    const Surface& label = *GetCanvas().GetLayer(0)->GetLabel();
    const std::unique_ptr<Surface> picture = ResourceImages::LoadBitmap(kLayerLabelBitmap);
    // A failed load has to stop the test here, because the size checks and the pixel loop
    // dereference the picture.
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Width(), 160);
    ASSERT_EQ(picture->Height(), 50);
    for (int y = 0; y < label.Height(); ++y) {
        for (int x = 0; x < label.Width(); ++x) {
            // The picture sits 5 rows below the label's top: label row 5 must show picture row 0
            // and row 54 must show row 49. Label pixels outside that block are white, and the
            // picture is not read for them, so its coordinates stay in range.
            const bool inPicture = x < 160 && y >= 5 && y < 55;
            const Color want = inPicture ? picture->GetPixel(x, y - 5) : kWhite;
            ASSERT_EQ(label.GetPixel(x, y), want) << "label at " << x << ", " << y;
        }
    }
    // The picture is a word in dark ink on white, not a blank.
    int inked = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 160; ++x) {
            inked += RedOf(picture->GetPixel(x, y)) < 100 ? 1 : 0;
        }
    }
    // The picture has 160 x 50 = 8000 pixels, so the ink must cover more than 2.5 percent and less
    // than half. A blank bitmap fails the first bound and a solid dark one the second.
    EXPECT_GT(inked, 200);
    EXPECT_LT(inked, 4000);
    // Making the first layer and its label must not count as an edit by the user.
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ViewTest, AtZoom100ThePageMarginsAndBorderTakeTheirColumns) {
    Open();
    // A page 120 x 80 in a 300 x 200 window: page columns 0..119, border on column and row
    // W + 1 and H + 1, grey from there to the window's edges.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            Color want = kGrey;
            if (x < 120 && y < 80) {
                want = kWhite;
            } else if ((x == 121 && y <= 81) || (y == 81 && x <= 121)) {
                // Column 120 and row 80 fall in neither branch, so a grey gap one pixel wide is
                // expected between the page and its border. Both lines end at their shared corner
                // (121, 81).
                want = kBlack;
            }
            ASSERT_EQ(WindowPixel(x, y), want) << "window at " << x << ", " << y;
        }
    }
    // The 120 x 80 page fits in the window, so there is nothing to scroll in either direction.
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
}

TEST_F(ViewTest, WhatIsPutOnTheScreenIsTheWindowPicture) {
    Open();
    Stroke({QPoint(10, 10), QPoint(60, 50)});
    const QImage shown = Viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.width(), 300);
    // The points take in blank page at (0, 0), the middle and end of the stroke, the border at
    // (121, 40) and grey at the other two.
    for (const QPoint p : {QPoint(0, 0), QPoint(35, 30), QPoint(60, 50), QPoint(121, 40),
                           QPoint(299, 199), QPoint(130, 10)}) {
        EXPECT_EQ(shown.pixel(p), WindowPixel(p.x(), p.y())) << p.x() << ", " << p.y();
    }
    // Without this check two pictures that both lack the stroke would agree and pass.
    EXPECT_NE(WindowPixel(35, 30), kWhite) << "the stroke is not on the screen";
}

TEST_F(ViewTest, APageLargerThanTheWindowGetsScrollBarsAndScrolls) {
    ViewSetup setup;
    setup.settings.maxPageWidth = 500;
    setup.settings.maxPageHeight = 400;
    Open(setup);
    // The viewport is measured after opening, since scroll bars can take room from it. The bar's
    // maximum is the page size less the visible size: with 285 columns visible it would be 500 -
    // 285 = 215, which brings the last page column to the right edge.
    const int shownWidth = Viewport()->width();
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 500 - shownWidth);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 400 - Viewport()->height());
    // The red block covers page columns 150 to 159. Unscrolled, window (5, 5) is page (5, 5) and
    // white; scrolled by 150 it is page (155, 5) and red.
    FillLayer(0, kRed, 150, 0, 10, 10);
    view->RequestFullRedraw();
    EXPECT_EQ(WindowPixel(5, 5), kWhite);

    view->horizontalScrollBar()->setValue(150);
    EXPECT_EQ(WindowPixel(5, 5), kRed) << "scrolling did not redraw at once";
    // A click now lands on the page pixel under it.
    Stroke({QPoint(20, 100), QPoint(20, 101)});
    // Window column 20 plus the scroll of 150 gives page column 170; the row is unscrolled and
    // stays 100.
    EXPECT_NE(GetCanvas().GetLayer(0)->GetPicture()->GetPixel(170, 100), 0u);
}

TEST_F(ViewTest, Zoom200DrawsEachPagePixelTwiceAsLarge) {
    Open();
    FillLayer(0, kRed, 10, 10, 5, 5);
    view->SetMode(ViewMode::ModeZoom);
    // In zoom mode a drag to the right adds one percent for each pixel: 100 pixels take the zoom
    // from 100 to 200. The action cases below drag 10 pixels and expect 110.
    Press(Viewport(), QPoint(50, 50));
    Drag(Viewport(), QPoint(150, 50));
    Release(Viewport(), QPoint(150, 50));
    ASSERT_EQ(view->GetGeometry().zoom, 200);
    EXPECT_EQ(view->GetState().mode, ViewMode::ModeZoom) << "zoom mode stays armed";
    // Page rectangle (10, 10, 5, 5) lands on window (20, 20, 10, 10); bilinear filtering
    // blends its outermost window pixels with the white around it.
    for (int y = 22; y < 28; ++y) {
        for (int x = 22; x < 28; ++x) {
            ASSERT_EQ(WindowPixel(x, y), kRed) << x << ", " << y;
        }
    }
    // The red block ends at window column 29. Columns 17 and 32 lie far enough outside it that the
    // blending at the edges does not reach them.
    EXPECT_EQ(WindowPixel(17, 24), kWhite);
    EXPECT_EQ(WindowPixel(32, 24), kWhite);
    // The page is now 240 x 160 on the screen.
    EXPECT_EQ(WindowPixel(239, 100), kWhite);
    // The border keeps its place one pixel past the page's end in window pixels: 240 + 1 = 241. It
    // is not scaled with the page.
    EXPECT_EQ(WindowPixel(241, 100), kBlack);
    EXPECT_EQ(WindowPixel(250, 100), kGrey);
}

TEST_F(ViewTest, MovingThePageShiftsItAndDropsTheScrollBars) {
    ViewSetup setup;
    setup.settings.maxPageWidth = 500;
    setup.settings.maxPageHeight = 400;
    Open(setup);
    ASSERT_GT(view->horizontalScrollBar()->maximum(), 0);
    // One blue pixel at the page's left edge marks where page row 10 ends up after the move.
    FillLayer(0, kBlue, 0, 10, 1, 1);
    // Taken after the fill, so that the comparison at the end sees just what the drag did to the
    // layer.
    const std::vector<Color> before = Pixels(0);
    view->SetMode(ViewMode::ModeMove);
    Press(Viewport(), QPoint(100, 100));
    Drag(Viewport(), QPoint(130, 90));
    // The offset is the drag's distance, 130 - 100 = 30 and 90 - 100 = -10. Page pixel (0, 10)
    // therefore shows at window (0 + 30, 10 - 10) = (30, 0), and the left border one column before
    // the page, at 29.
    EXPECT_EQ(view->GetGeometry().offsetX, 30);
    EXPECT_EQ(view->GetGeometry().offsetY, -10);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(WindowPixel(10, 50), kGrey);
    EXPECT_EQ(WindowPixel(29, 50), kBlack) << "left border line";
    EXPECT_EQ(WindowPixel(30, 0), kBlue) << "page pixel (0, 10) at window (30, 0)";
    Release(Viewport(), QPoint(130, 90));
    EXPECT_EQ(Pixels(0), before) << "a move drag must not paint";
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), 0);
}

TEST_F(ViewTest, HiddenLayersContributeNothing) {
    Open();
    ASSERT_TRUE(GetCanvas().AddLayer());
    // Blue covers 0 to 39 and red 20 to 59 in both directions. So (10, 10) is blue alone, (30, 30)
    // has both and (50, 50) is red alone, which lets three points tell the layers apart.
    FillLayer(1, kBlue, 0, 0, 40, 40);
    FillLayer(0, kRed, 20, 20, 40, 40);
    view->RequestFullRedraw();
    EXPECT_EQ(ComposedPixel(10, 10), kBlue);
    EXPECT_EQ(ComposedPixel(30, 30), kRed) << "layer 0 is in front";
    EXPECT_EQ(WindowPixel(30, 30), kRed);

    GetCanvas().GetLayer(1)->SetVisible(false);
    view->RequestFullRedraw();
    EXPECT_EQ(ComposedPixel(10, 10), kWhite);
    EXPECT_EQ(WindowPixel(10, 10), kWhite);

    GetCanvas().GetLayer(1)->SetVisible(true);
    GetCanvas().GetLayer(0)->SetVisible(false);
    view->RequestFullRedraw();
    EXPECT_EQ(ComposedPixel(30, 30), kBlue) << "hiding the active layer leaves the caches";
    // This point had just the red of layer 0, so with that layer hidden the white paper shows.
    EXPECT_EQ(ComposedPixel(50, 50), kWhite);
}

TEST_F(ViewTest, LayersInFrontAndBehindShowAroundTheActiveOneWhileItIsPainted) {
    Open();
    ASSERT_TRUE(GetCanvas().AddLayer());
    ASSERT_TRUE(GetCanvas().AddLayer());
    // Layer 0 is a blue strip over rows 0 to 19 in front, layer 2 is red over the whole page
    // behind, and layer 1 between them is left empty for the stroke.
    FillLayer(0, kBlue, 0, 0, 120, 20);
    FillLayer(2, kRed, 0, 0, 120, 80);
    GetCanvas().SetActiveLayerIndex(1);
    view->RequestFullRedraw();
    // The first leg runs along row 10 under the blue strip. The second goes down column 110 and
    // comes out below the strip, where it must hide the red.
    Stroke({QPoint(10, 10), QPoint(110, 10), QPoint(110, 50)});
    EXPECT_EQ(ComposedPixel(60, 10), kBlue) << "the front layer covers the stroke";
    EXPECT_NE(ComposedPixel(110, 40), kRed) << "the stroke covers the layer behind";
    EXPECT_EQ(ComposedPixel(60, 60), kRed);
    // The composed page alone could look right with the stroke on another layer, so the layers'
    // own pictures are read as well.
    EXPECT_NE(GetCanvas().GetLayer(1)->GetPicture()->GetPixel(110, 40), 0u);
    EXPECT_EQ(GetCanvas().GetLayer(0)->GetPicture()->GetPixel(110, 40), 0u);
}

TEST_F(ViewTest, GrowingThePageResizesTheViewsPictures) {
    Open();
    // The answer is queued before the call because the question is put while the page is being
    // enlarged.
    prompter.QueueAnswer(true);
    doc->OnIncreasePageWidth();
    // The page grows from 120 to 420 columns and the composed page must follow. At 420 it is wider
    // than the 300 pixel window, which is why the scroll bar gets a range.
    EXPECT_EQ(view->GetGeometry().pageWidth, 420);
    EXPECT_EQ(view->GetRenderer().GetComposedPage()->Width(), 420);
    EXPECT_EQ(WindowPixel(299, 40), kWhite) << "the page now fills the window's width";
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);
}

TEST_F(ViewTest, NewGivesAFreshFirstLayerAndAnEmptyHistory) {
    Open();
    Stroke({QPoint(10, 10), QPoint(60, 50)});
    ASSERT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), 1);
    // No to the offer to save lets New go ahead without a file dialog.
    prompter.QueueAnswer(false);
    view->DoAction(ActionNewFile);
    EXPECT_EQ(GetCanvas().GetLayerCount(), 1u);
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), 0);
    // A layer pixel of 0 is unpainted, so the window shows the white paper at the same point.
    EXPECT_EQ(GetCanvas().GetLayer(0)->GetPicture()->GetPixel(35, 30), 0u);
    EXPECT_EQ(WindowPixel(35, 30), kWhite);
    EXPECT_EQ(doc->GetTitle(), "Untitled");
}

// Registered a second time with QT_SCALE_FACTOR=2 (view.dense_screen); skipped on a plain screen.
TEST_F(ViewTest, OnADenseScreenEachPagePixelIsOneDevicePixel) {
    Open();
    const double ratio = Viewport()->devicePixelRatioF();
    if (ratio == 1) {
        GTEST_SKIP() << "needs a device pixel ratio above 1";
    }
    const Surface& window = *view->GetRenderer().GetWindowSurface();
    // The window picture is sized in device pixels and rounded up, so a fractional ratio leaves no
    // uncovered strip at the edge. A viewport 300 wide at ratio 2 needs 600 columns.
    EXPECT_EQ(window.Width(), static_cast<int>(std::ceil(Viewport()->width() * ratio)));
    EXPECT_EQ(WindowPixel(119, 40), kWhite);
    EXPECT_EQ(WindowPixel(121, 40), kBlack) << "the page is 120 device pixels wide";
    EXPECT_EQ(WindowPixel(130, 40), kGrey);

    // A press at a logical point lands on the page pixel under it in device pixels.
    Stroke({QPoint(30, 20), QPoint(31, 20)});
    const Surface& picture = *GetCanvas().GetLayer(0)->GetPicture();
    // At ratio 2 the logical point (30, 20) is page pixel (60, 40). Page pixel (30, 20) must stay
    // empty, or the press was taken without scaling.
    EXPECT_NE(picture.GetPixel(static_cast<int>(30 * ratio), static_cast<int>(20 * ratio)), 0u);
    EXPECT_EQ(picture.GetPixel(30, 20), 0u);

    const QImage shown = Viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.width(), window.Width());
    EXPECT_EQ(shown.pixel(121, 40), kBlack);
    EXPECT_EQ(shown.pixel(119, 40), kWhite);
}

// What one run of a view action shows from outside: the questions and file dialogs it brings
// up, the Open commands it hands to the main window, the renamings of the page and the undo
// steps and zoom it leaves. A second run would ask twice, offer two dialogs or take two steps.
struct ActionCase {
    const char* name;
    int action;
    // The defaults describe an action with no visible effect after one stroke: one undo step,
    // nothing to redo, zoom 100 and no questions or dialogs. A case names just the fields in which
    // it differs.
    int strokesBefore = 1;
    int undosBefore = 0;
    bool zoomedBefore = false;
    std::vector<std::string> questions = {};
    std::size_t dialogs = 0;
    int opens = 0;
    int titles = 0;
    int undoCount = 1;
    int redoCount = 0;
    int zoom = 100;
};

// A failing case is named, not dumped as bytes.
void PrintTo(const ActionCase& c, std::ostream* out) { *out << c.name; }

// GoogleTest builds a new fixture object for each case, so one action's effects do not carry over
// into the next case's counts.
class ViewActionTest : public ViewTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ViewActionTest, RunsItsCommandOnce) {
    const ActionCase& c = GetParam();
    Open();
    for (int i = 0; i < c.strokesBefore; ++i) {
        // Strokes are 30 pixels apart, (10, 10) to (30, 40) and then (40, 10) to (60, 40), and
        // each is an undo step of its own.
        Stroke({QPoint(10 + 30 * i, 10), QPoint(30 + 30 * i, 40)});
    }
    for (int i = 0; i < c.undosBefore; ++i) {
        // For the redo case two strokes and two undos leave 0 steps to undo and 2 to redo. One
        // redo then gives 1 and 1, while a second run would give 2 and 0.
        view->DoAction(ActionUndo);
    }
    if (c.zoomedBefore) {
        view->SetMode(ViewMode::ModeZoom);
        Press(Viewport(), QPoint(100, 100));
        Drag(Viewport(), QPoint(110, 100));
        Release(Viewport(), QPoint(110, 100));
        ASSERT_EQ(view->GetGeometry().zoom, 110);
    }
    int titles = 0;
    // Set after the preparation, so that title changes made by opening and stroking are not
    // counted.
    doc->SetTitleCallback([&titles] { ++titles; });

    view->DoAction(c.action);
    EXPECT_EQ(prompter.Questions(), c.questions);
    EXPECT_EQ(chooser.Offered().size(), c.dialogs);
    EXPECT_EQ(frame.opens, c.opens);
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), c.undoCount);
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetRedoCount(), c.redoCount);
    EXPECT_EQ(view->GetGeometry().zoom, c.zoom);
    // The callback holds a reference to the local counter, and the document outlives this
    // function, so it has to be removed before returning. The checks above are EXPECTs, which do
    // not return early and skip this line.
    doc->SetTitleCallback(nullptr);
}

// Questions are answered No and file dialogs cancelled.
INSTANTIATE_TEST_SUITE_P(
    Actions, ViewActionTest,
    ::testing::Values(
        ActionCase{.name = "NewOffersToSaveOnceAndStartsAnEmptyHistory",
                   .action = ActionNewFile,
                   .questions = {"Save current file first?"},
                   .titles = 1,
                   .undoCount = 0},
        ActionCase{
            .name = "SaveOfAnUntitledPageOffersOneDialog", .action = ActionSaveFile, .dialogs = 1},
        ActionCase{.name = "SaveAsOffersOneDialog", .action = ActionSaveFileAs, .dialogs = 1},
        // The main window's Open has the dialog; the view only hands the command on.
        ActionCase{.name = "OpenIsHandedToTheMainWindowOnce", .action = ActionOpenFile, .opens = 1},
        ActionCase{.name = "IncreaseWidthAsksOnce",
                   .action = ActionIncreaseWidth,
                   .questions = {"Increase Page Width?"}},
        ActionCase{.name = "IncreaseHeightAsksOnce",
                   .action = ActionIncreaseHeight,
                   .questions = {"Increase Page Height?"}},
        ActionCase{.name = "UndoTakesOneStep",
                   .action = ActionUndo,
                   .strokesBefore = 2,
                   .undoCount = 1,
                   .redoCount = 1},
        ActionCase{.name = "RedoTakesOneStep",
                   .action = ActionRedo,
                   .strokesBefore = 2,
                   .undosBefore = 2,
                   .undoCount = 1,
                   .redoCount = 1},
        ActionCase{.name = "ResetPositionGoesBackTo100",
                   .action = ActionResetPosition,
                   .zoomedBefore = true}),
    CaseName{});

TEST_F(ViewTest, NumbersOutsideTheActionsDoNothing) {
    Open();
    Stroke({QPoint(10, 10), QPoint(60, 50)});
    // Taken after the stroke, so an unknown number that undid or cleared anything would show up as
    // a difference.
    const std::vector<Color> before = Pixels(0);
    const std::string title = doc->GetTitle();
    // 57600 is the main menu's number for New: menu numbers are not actions.
    for (const int number : {0, -1, 199, 219, 57600}) {
        view->DoAction(number);
    }
    EXPECT_TRUE(prompter.Questions().empty());
    EXPECT_TRUE(chooser.Offered().empty());
    EXPECT_EQ(frame.opens, 0);
    EXPECT_EQ(doc->GetTitle(), title);
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), 1);
    EXPECT_EQ(Pixels(0), before);
    // The stroke made the page modified, and a number that means nothing must not reset that.
    EXPECT_TRUE(doc->IsModified());
}

}  // namespace
}  // namespace tv
