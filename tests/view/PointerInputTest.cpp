/*
 * Sends mouse, wheel and window events to an open view and checks what they leave in the layer's
 * pixels, the view's mode and the undo history. A stroke runs from press through moves to release
 * and becomes at most one undo step; many tests copy the pixels first, undo through the view and
 * compare with the copy. The page is 120 by 80 unless a test sets another size and starts at the
 * window's corner, so at zoom 100 window and page points agree. Points beyond the page lie on the
 * margin.
 */
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <functional>

#include "ViewTestFixture.h"
#include "canvas/UndoRecord.h"

namespace tv {
namespace {

// Every pixel that changed lies inside the rectangle.
void ExpectChangesInside(const std::vector<Color>& before, const std::vector<Color>& after,
                         int width, const Rect& area) {
    // Equal sizes come first, because the loop reads both lists by the same index.
    ASSERT_EQ(before.size(), after.size());
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) {
            continue;
        }
        ++changed;
        // Pixels are stored row by row: at width 120, index 2425 is x 25, y 20.
        const int x = static_cast<int>(i) % width;
        const int y = static_cast<int>(i) / width;
        ASSERT_TRUE(x >= area.x && x < area.Right() && y >= area.y && y < area.Bottom())
            << "pixel " << x << ", " << y << " changed outside the record";
    }
    // Without this, a stroke that painted nothing would pass, as no pixel would lie outside.
    EXPECT_GT(changed, 0) << "the stroke painted nothing";
}

// The tiles of the layer the step keeps.
Rect RecordArea(const UndoRecord& record) {
    const UndoTiles* tiles = record.GetPictureTiles();
    // A step without picture tiles gives an empty rectangle, so any changed pixel then counts as
    // outside.
    return tiles != nullptr ? tiles->Bounds() : Rect{};
}

TEST_F(ViewTest, AMouseStrokeBecomesOneUndoStepThatUndoesAndRedoesExactly) {
    Open();
    const std::vector<Color> before = Pixels(0);
    // The press alone must already paint, before any move; the pixel under it is checked right
    // after.
    Press(Viewport(), QPoint(20, 20));
    EXPECT_EQ(view->GetState().mode, ViewMode::ModeStroke);
    EXPECT_NE(GetCanvas().GetLayer(0)->GetPicture()->GetPixel(20, 20), 0u) << "no first dab";
    Drag(Viewport(), QPoint(60, 40));
    Drag(Viewport(), QPoint(90, 30));
    Release(Viewport(), QPoint(90, 30));
    const std::vector<Color> after = Pixels(0);

    UndoHistory& history = *GetCanvas().GetUndoHistory();
    ASSERT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(view->GetState().mode, ViewMode::ModePaint);
    // The release has to leave the stroke's state empty, or the next stroke would start from this
    // one's area.
    EXPECT_TRUE(GetCanvas().GetStroke().GetPaintedArea().IsEmpty());
    EXPECT_FALSE(GetCanvas().GetStroke().IsActive());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_NE(WindowPixel(60, 40), kWhite);
    // Undo on the history hands back the record for a look at its kind, layer and area. Redo then
    // puts the step back, so that the view's own Undo below finds the history as the stroke left
    // it.
    const UndoRecord* record = history.Undo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetKind(), UndoKind::PaintStep);
    EXPECT_EQ(record->GetLayerIndex(), 0);
    // A changed pixel outside the recorded tiles would be one that undo cannot restore.
    ExpectChangesInside(before, after, 120, RecordArea(*record));
    history.Redo();

    view->DoAction(ActionUndo);
    EXPECT_EQ(Pixels(0), before);
    EXPECT_EQ(WindowPixel(60, 40), kWhite);
    view->DoAction(ActionRedo);
    EXPECT_EQ(Pixels(0), after);
    EXPECT_NE(WindowPixel(60, 40), kWhite);
}

// Undo while the button is still down takes back the stroke under way, and the rest of the drag
// paints nothing: a stroke's pixels are never left out of its step.
TEST_F(ViewTest, UndoDuringAStrokeTakesThatStrokeBackAndTheDragGoesOnWithoutPainting) {
    Open();
    const std::vector<Color> before = Pixels(0);
    Press(Viewport(), QPoint(20, 20));
    Drag(Viewport(), QPoint(60, 40));
    view->DoAction(ActionUndo);
    EXPECT_EQ(Pixels(0), before);
    Drag(Viewport(), QPoint(90, 30));
    Release(Viewport(), QPoint(90, 30));
    EXPECT_EQ(Pixels(0), before);
    const UndoHistory& history = *GetCanvas().GetUndoHistory();
    EXPECT_EQ(history.GetUndoCount(), 0);
    // The unfinished stroke was made into a step and undone, so it waits on the redo side instead
    // of being lost.
    EXPECT_EQ(history.GetRedoCount(), 1);
    view->DoAction(ActionRedo);
    EXPECT_NE(Pixels(0), before);
    // (85, 31) lies close to the line from (60, 40) to (90, 30), the stretch dragged after the
    // undo; the redone stroke must end at (60, 40).
    EXPECT_EQ(GetCanvas().GetLayer(0)->GetPicture()->GetPixel(85, 31), 0u)
        << "the drag after the undo painted";
}

TEST_F(ViewTest, APressOutsideThePageStartsNoStrokeButKeepsTheCapture) {
    Open();
    const std::vector<Color> before = Pixels(0);
    // (200, 150) is on the margin. The mode still turns to stroke, so that a drag from here can
    // enter the page, but no pixel and no step may come of it.
    Press(Viewport(), QPoint(200, 150));
    EXPECT_EQ(view->GetState().mode, ViewMode::ModeStroke);
    EXPECT_EQ(Pixels(0), before);
    Release(Viewport(), QPoint(200, 150));
    EXPECT_EQ(view->GetState().mode, ViewMode::ModePaint);
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), 0);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ViewTest, AStrokeEnteringThePageFromOutsidePaintsAndUndoesWhole) {
    Open();
    // Painting over blue instead of an empty layer makes undo restore real colours, and lets an
    // untouched pixel be told by its colour.
    FillLayer(0, kBlue, 0, 0, 120, 80);
    const std::vector<Color> before = Pixels(0);
    // The first two points are both on the margin; the third brings the line across the page's
    // right edge at x 120, so (100, 40) is painted only if the part from the edge inwards is
    // drawn.
    Stroke({QPoint(200, 40), QPoint(150, 40), QPoint(60, 40), QPoint(30, 45)});
    const Surface& picture = *GetCanvas().GetLayer(0)->GetPicture();
    EXPECT_NE(picture.GetPixel(100, 40), kBlue) << "the part from the edge inwards";
    EXPECT_NE(picture.GetPixel(45, 42), kBlue);
    ASSERT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), 1);
    view->DoAction(ActionUndo);
    EXPECT_EQ(Pixels(0), before) << "undo left part of the stroke behind";
}

TEST_F(ViewTest, StrokeRectanglesAreCutToThePage) {
    Open();
    const std::vector<Color> before = Pixels(0);
    // Leaves by the right edge and then passes below the bottom one at 80; the second stroke
    // leaves by the left edge, down to x -8.
    Stroke({QPoint(117, 20), QPoint(125, 78), QPoint(60, 90)});
    Stroke({QPoint(3, 40), QPoint(-8, 50)});
    UndoHistory& history = *GetCanvas().GetUndoHistory();
    ASSERT_EQ(history.GetUndoCount(), 2);
    // The newest step comes back first. Tiles reaching past the page would describe pixels the
    // layer does not have.
    for (int step = 0; step < 2; ++step) {
        const UndoRecord* record = history.Undo();
        const Rect area = RecordArea(*record);
        EXPECT_GE(area.x, 0);
        EXPECT_GE(area.y, 0);
        EXPECT_LE(area.Right(), 120);
        EXPECT_LE(area.Bottom(), 80);
    }
    // Both steps go back onto the undo side, so that the two undos through the view have something
    // to take back.
    history.Redo();
    history.Redo();
    view->DoAction(ActionUndo);
    view->DoAction(ActionUndo);
    EXPECT_EQ(Pixels(0), before);
}

TEST_F(ViewTest, WithUndoCapacity0AStrokeMakesNoRecord) {
    ViewSetup setup;
    setup.settings.maxNumUndo = 0;
    Open(setup);
    // Cleared after Open, so that only signals caused by the stroke are counted.
    historySignals = 0;
    Stroke({QPoint(20, 20), QPoint(60, 40)});
    // The middle of the line from (20, 20) to (60, 40): the stroke paints as usual, only its step
    // is left out.
    EXPECT_NE(GetCanvas().GetLayer(0)->GetPicture()->GetPixel(40, 30), 0u);
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), 0);
    EXPECT_EQ(historySignals, 0) << "nothing to undo was announced";
}

TEST_F(ViewTest, TheColourSamplerTakesTheComposedPixelAndPaintsWithIt) {
    Open();
    FillLayer(0, kRed, 30, 30, 20, 20);
    view->RequestFullRedraw();

    view->SetMode(ViewMode::ModeSample);
    // A single point makes a press and a release. The press takes the colour, ends the sample mode
    // and goes on as a stroke in that colour, hence the undo step.
    Stroke({QPoint(40, 40)});
    EXPECT_EQ(GetCanvas().GetPenState().GetColor(), kRed);
    EXPECT_EQ(view->GetState().mode, ViewMode::ModePaint);
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), 1) << "the press also paints";

    view->SetMode(ViewMode::ModeSample);
    // No layer has paint here, so the composed page shows its white ground and that is what the
    // sampler gets.
    Stroke({QPoint(10, 60)});
    EXPECT_EQ(GetCanvas().GetPenState().GetColor(), kWhite);
    const Color dab = GetCanvas().GetLayer(0)->GetPicture()->GetPixel(10, 60);
    EXPECT_GT(AlphaOf(dab), 0) << "no dab of the sampled colour";
    // The dab may be partly covered, so alpha is masked off and only the colour is compared.
    EXPECT_EQ(dab & 0xFFFFFFu, kWhite & 0xFFFFFFu) << "the dab is not white";

    view->SetMode(ViewMode::ModeSample);
    // Off the page there is no composed pixel: the sampler gives black, and the press paints
    // nothing, so the undo count stays at 2.
    Stroke({QPoint(250, 150)});
    EXPECT_EQ(GetCanvas().GetPenState().GetColor(), kBlack) << "the margin samples black";
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), 2);
}

TEST_F(ViewTest, AZoomDragWithShiftHeldDoesNothing) {
    Open();
    view->SetMode(ViewMode::ModeZoom);
    Press(Viewport(), QPoint(100, 100));
    // 50 pixels of travel with Shift held, which would otherwise have given zoom 150.
    SendMouse(Viewport(), QEvent::MouseMove, QPoint(150, 100), Qt::NoButton, Qt::LeftButton,
              Qt::ShiftModifier);
    EXPECT_EQ(view->GetGeometry().zoom, 100);
    // Measured from the press at x 100, this is 10 pixels and gives 110; had the Shift move
    // shifted the anchor to 150, the travel would be 40 pixels to the left.
    Drag(Viewport(), QPoint(110, 100));
    EXPECT_EQ(view->GetGeometry().zoom, 110) << "the anchor stayed where the press was";
    Drag(Viewport(), QPoint(110, 300));
    EXPECT_EQ(view->GetGeometry().zoom, 110) << "vertical travel zooms nothing";
    Release(Viewport(), QPoint(110, 300));
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), 0);
}

TEST_F(ViewTest, ARightPressLeavesASpecialModeAndRemembersThePoint) {
    Open();
    view->SetMode(ViewMode::ModeMove);
    SendMouse(Viewport(), QEvent::MouseButtonPress, QPoint(150, 120), Qt::RightButton,
              Qt::RightButton);
    EXPECT_EQ(view->GetState().mode, ViewMode::ModePaint);
    const QPoint global = Viewport()->mapToGlobal(QPoint(150, 120));
    // The point is kept in screen coordinates, 100 to the left of and 80 above the press.
    EXPECT_EQ(view->GetQuickMenuPoint(), (WindowPoint{global.x() - 100, global.y() - 80}));
}

// A key pressed during a drag runs its command on the page with the whole stroke on it: the
// stroke ends first as its own step, and the drag paints no more.
TEST_F(ViewTest, ACommandDuringADragEndsTheStrokeAsItsOwnStepFirst) {
    Open();
    const std::vector<Color> before = Pixels(0);
    Press(Viewport(), QPoint(20, 20));
    Drag(Viewport(), QPoint(60, 40));
    view->DoAction(ActionUndo);
    // Checked before the drag goes on: the command itself has to end the stroke, without waiting
    // for the release.
    EXPECT_FALSE(GetCanvas().GetStroke().IsActive());
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetRedoCount(), 1) << "the stroke was not a step";
    EXPECT_EQ(Pixels(0), before) << "the undo missed the stroke in progress";
    Drag(Viewport(), QPoint(90, 60));
    Release(Viewport(), QPoint(90, 60));
    EXPECT_EQ(Pixels(0), before) << "the drag went on painting after the command";
    // A new stroke would have dropped the step waiting for redo, so a count of 1 also shows that
    // the rest of the drag started none.
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetRedoCount(), 1);
}

// A dialog or a menu that takes the pointer during a drag keeps the release from the view. The
// stroke ends when the window loses its turn or a move comes with the button up; no later move
// paints.
TEST_F(ViewTest, AStrokeWhoseReleaseWentElsewhereEndsAndPaintsNoMore) {
    struct Interruption {
        const char* name;
        std::function<void(CvellView&)> interrupt;
    };
    // Two ways for a view to learn that its release went elsewhere: the window is deactivated, or
    // a move arrives that reports no button held.
    const Interruption interruptions[] = {
        {"deactivated",
         [](CvellView& target) {
             QEvent deactivate(QEvent::WindowDeactivate);
             QCoreApplication::sendEvent(&target, &deactivate);
         }},
        {"move without a button",
         [](CvellView& target) {
             SendMouse(target.viewport(), QEvent::MouseMove, QPoint(70, 50), Qt::NoButton,
                       Qt::NoButton);
         }},
    };
    for (const Interruption& interruption : interruptions) {
        Open();
        Press(Viewport(), QPoint(20, 20));
        Drag(Viewport(), QPoint(40, 30));
        // Copied before the interruption, so the move without a button at (70, 50) must end the
        // stroke without drawing a line to that point.
        const std::vector<Color> painted = Pixels(0);
        interruption.interrupt(*view);
        EXPECT_FALSE(GetCanvas().GetStroke().IsActive()) << interruption.name;
        // What was painted up to the interruption is kept as a step and can be undone.
        EXPECT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), 1) << interruption.name;
        // One move with the button up and then a drag without a new press; neither may take up the
        // ended stroke.
        SendMouse(Viewport(), QEvent::MouseMove, QPoint(100, 70), Qt::NoButton, Qt::NoButton);
        Drag(Viewport(), QPoint(110, 20));
        EXPECT_EQ(Pixels(0), painted) << interruption.name << ": a line followed the pointer";
        EXPECT_EQ(view->GetState().mode, ViewMode::ModePaint) << interruption.name;
        // Closes this round's view so that the next Open starts afresh. gtest calls TearDown again
        // after the last round, so it has to bear being called twice in a row.
        TearDown();
    }
}

// A stroke's step covers what that stroke painted, whatever an undo before it covered.
TEST_F(ViewTest, AfterAnUndoTheNextStrokeIsAStepOfItsOwn) {
    Open();
    const std::vector<Color> blank = Pixels(0);
    Stroke({QPoint(20, 20), QPoint(80, 60)});
    view->DoAction(ActionUndo);
    // A single dab at (100, 10), away from the line undone before it. A step that still covered
    // the old stroke's area would leave this dab on the page.
    Stroke({QPoint(100, 10)});
    EXPECT_NE(Pixels(0), blank);
    view->DoAction(ActionUndo);
    EXPECT_EQ(Pixels(0), blank) << "the click after an undo could not be undone";

    // Redo and undo leave one step waiting for redo, which the click on the margin must not drop,
    // since it paints nothing.
    view->DoAction(ActionRedo);
    view->DoAction(ActionUndo);
    Stroke({QPoint(250, 150)});
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetRedoCount(), 1)
        << "a click on the margin dropped Redo";
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), 0)
        << "a click on the margin made a step";
}

TEST_F(ViewTest, AfterAnUndoAndANewSmallerPageTheNextStrokeUndoes) {
    ViewSetup setup;
    setup.settings.maxPageWidth = 200;
    setup.settings.maxPageHeight = 150;
    Open(setup);
    // Reaches to (180, 140), far outside the 60 by 50 page that follows; an area kept over from
    // this stroke would not fit the new layer.
    Stroke({QPoint(20, 20), QPoint(180, 140)});
    view->DoAction(ActionUndo);
    // New takes the page size from the settings at the time it runs, so they are changed before
    // the action.
    settings.maxPageWidth = 60;
    settings.maxPageHeight = 50;
    prompter.QueueAnswer(false);
    view->DoAction(ActionNewFile);
    ASSERT_EQ(GetCanvas().GetPageWidth(), 60u);
    const std::vector<Color> blank = Pixels(0);
    Stroke({QPoint(10, 10), QPoint(40, 30)});
    ASSERT_NE(Pixels(0), blank);
    view->DoAction(ActionUndo);
    EXPECT_EQ(Pixels(0), blank);
}

TEST_F(ViewTest, TheWheelScrollsATenthOfTheViewAndSidewaysWithShift) {
    ViewSetup setup;
    // Far larger than the window, so both scroll bars have enough range and no step is cut short.
    setup.settings.maxPageWidth = 2000;
    setup.settings.maxPageHeight = 2000;
    Open(setup);
    const auto turn = [this](QPoint angle, Qt::KeyboardModifiers modifiers) {
        const QPointF at(50, 50);
        QWheelEvent wheel(at, Viewport()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Viewport(), &wheel);
    };
    turn(QPoint(0, -120), Qt::NoModifier);
    // One notch towards the user scrolls down by a tenth of the window's height, in whole pixels.
    EXPECT_EQ(view->verticalScrollBar()->value(), Viewport()->height() / 10);
    EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
    turn(QPoint(0, -240), Qt::ShiftModifier);
    // Two notches count as two separate tenths, each cut to whole pixels: a width of 307 gives 2 *
    // 30 = 60, not 61. Shift turns the vertical angle into sideways travel and leaves the vertical
    // bar alone.
    EXPECT_EQ(view->horizontalScrollBar()->value(), 2 * (Viewport()->width() / 10));
    EXPECT_EQ(view->verticalScrollBar()->value(), Viewport()->height() / 10);
}

// A wide dab at the screen's edge, on a page larger than the screen, reaches past the page under
// the screen; undo must still put back what was there.
TEST_F(ViewTest, UndoRestoresAStrokeThatReachesPastTheScreen) {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    ViewSetup setup;
    // The page and the window both reach past the screen's right edge, so there is page under the
    // dab on either side of that edge.
    setup.settings.maxPageWidth = screen.width() + 400;
    setup.settings.maxPageHeight = screen.height() + 200;
    setup.windowWidth = screen.width() + 200;
    setup.windowHeight = screen.height();
    Open(setup);
    // Stripes four pixels wide with four empty ones between, the red value changing from stripe to
    // stripe (x 304 gives 48). Pixels restored in the wrong place or not at all will differ from
    // the copy.
    for (int x = 0; x < setup.settings.maxPageWidth; x += 8) {
        FillLayer(0, MakeColor(255, x % 256, 80, 160), x, 0, 4, setup.settings.maxPageHeight);
    }
    PenState& pen = GetCanvas().GetPenState();
    // With the largest and smallest tip size equal, the tip stays at 60 whatever the pressure.
    pen.SetParam(kMaxTipSize, 60);
    pen.SetParam(kMinTipSize, 60);
    const std::vector<Color> before = Pixels(0);
    // Four pixels inside the screen's right edge, turned into window coordinates; the later points
    // move at most three further, so the pointer stays on the screen while the wide tip reaches
    // past it.
    const QPoint edge = Viewport()->mapFromGlobal(QPoint(screen.width() - 4, 200));
    Stroke({edge, edge + QPoint(3, 30), edge + QPoint(2, 60)});
    ASSERT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), 1);
    // Makes sure that something was painted, or the comparison after the undo would prove nothing.
    ASSERT_NE(Pixels(0), before);
    view->DoAction(ActionUndo);
    EXPECT_EQ(Pixels(0), before);
}

}  // namespace
}  // namespace tv
