// The layer window over a canvas of its own: its refusals, the rows it adds, removes and moves,
// its pictures and colours as grabbed from the screen, its scrolling, its menus and its hiding.

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "LayerWindowFixture.h"
#include "canvas/UndoApplier.h"

namespace tv {
namespace {

using Handler = void (CLayerDialog::*)();

// The names of the items of the pop-up a right-click at the point opens; the pop-up is closed
// at once.
QStringList MenuOfferedAt(QWidget* target, QPoint point) {
    // Shared with the timer's callback, so the list stays alive even if the callback runs after
    // this function has returned.
    auto offered = std::make_shared<QStringList>();
    // Queued before the event is sent, so it works whether the menu blocks in an event loop of its
    // own, where the timer fires, or merely pops up, where processEvents() below lets it fire.
    // With no pop-up the list stays empty.
    QTimer::singleShot(0, [offered] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions()) {
                *offered << action->text();
            }
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, target->mapToGlobal(point));
    QApplication::sendEvent(target, &event);
    QCoreApplication::processEvents();
    return *offered;
}

TEST_F(LayerWindowTest, OnASingleLayerEveryOperationThatNeedsAnotherRefusesWithItsMessage) {
    const struct {
        const char* name;
        Handler run;
        // The two merges ask before they look for a partner layer, so they need a yes to get as
        // far as the refusal.
        bool confirmed;
        const char* message;
    } cases[] = {
        {"Delete", &CLayerDialog::OnDeleteLayer, false, "Can't delete layer."},
        {"MergeAll", &CLayerDialog::OnMergeAll, true, "No layer to be merged."},
        {"MergeDown", &CLayerDialog::OnMergeDown, true, "No layer to be merged down."},
        {"MoveUp", &CLayerDialog::OnMoveLayerUp, false, "Can't move layer up."},
        {"MoveDown", &CLayerDialog::OnMoveLayerDown, false, "Can't move layer down."},
    };
    Make();
    // Kept to show by identity that the layer was neither replaced nor rebuilt.
    const Layer* only = canvas.GetLayer(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the texts of the case before, so that the comparison sees this case's message
        // alone.
        prompter.Forget();
        if (c.confirmed) {
            prompter.QueueAnswer(true);
        }
        (dialog.get()->*c.run)();
        EXPECT_EQ(prompter.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(canvas.GetLayerCount(), 1u);
        EXPECT_EQ(canvas.GetLayer(0), only);
        EXPECT_EQ(dialog->RowCount(), 1);
        EXPECT_TRUE(ShowsOn(0));
        EXPECT_EQ(canvas.GetUndoHistory()->GetUndoCount(), 0);
    }
}

TEST_F(LayerWindowTest, InsertAtTheCapacityRefusesAndAddsNoRow) {
    Make({.layers = 3, .capacity = 3});
    dialog->OnInsertLayer();
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Can't insert layer. Maximum reached."});
    EXPECT_EQ(canvas.GetLayerCount(), 3u);
    EXPECT_EQ(dialog->RowCount(), 3);
    // Rows start 5 pixels down and are 70 high: 5 + 3 * 70 = 215, the top a fourth row would get.
    EXPECT_EQ(dialog->GetNextRowTop(), 5 + 3 * 70);
}

TEST_F(LayerWindowTest, InsertAddsAVisibleInactiveRowAtTheBottomLetteredNewLayer) {
    Make({.layers = 2});
    // Row 1 is made active so that neither the first row nor the new last one can pass for an
    // unchanged choice.
    dialog->SelectLayerRow(1);
    dialog->OnInsertLayer();

    ASSERT_EQ(canvas.GetLayerCount(), 3u);
    ASSERT_EQ(dialog->RowCount(), 3);
    EXPECT_EQ(canvas.GetActiveLayerIndex(), 1);
    EXPECT_TRUE(canvas.GetLayer(2)->IsVisible());
    EXPECT_FALSE(ShowsOn(2));
    EXPECT_EQ(dialog->SelectButton(2)->GetPressedPicture().toImage(),
              PictureButton::Bitmap(kLayerOnBitmap).toImage())
        << "a new row's button reads ON while held";
    EXPECT_TRUE(ShowsOn(1));
    EXPECT_TRUE(ShowsOpenEye(2));
    // Row 2 begins 2 * 70 = 140 pixels down, which puts its select button at y 145 and its eye at
    // y 180.
    EXPECT_EQ(dialog->SelectButton(2)->pos(), QPoint(5, 5 + 140));
    EXPECT_EQ(dialog->VisibleButton(2)->pos(), QPoint(5, 40 + 140));
    // Only the insertion counts; the selection before it made no step.
    EXPECT_EQ(canvas.GetUndoHistory()->GetUndoCount(), 1);

    // The label carries the lettering at (5, 5) on white, and the window shows it washed.
    const auto lettering = ResourceImages::LoadBitmap(kNewLayerBitmap);
    const Surface& label = *canvas.GetLayer(2)->GetLabel();
    const QImage shown = Shown();
    int inked = 0;
    for (int y = 0; y < lettering->Height(); ++y) {
        for (int x = 0; x < lettering->Width(); ++x) {
            ASSERT_TRUE(Near(label.GetPixel(5 + x, 5 + y), lettering->GetPixel(x, y), 0))
                << "label pixel " << 5 + x << ", " << 5 + y;
            if (x > 0 && y > 0) {
                // The label is drawn at x 40 and 5 below the row's top, so its pixel (5, 5)
                // appears at (45, 150) in row 2. The row is inactive, hence the wash.
                ASSERT_TRUE(Near(At(shown, 45 + x, 5 + 140 + 5 + y),
                                 Over(kWash, lettering->GetPixel(x, y))))
                    << "window pixel of lettering " << x << ", " << y;
            }
            // Counts pixels that are not white, since an all-white bitmap would pass the
            // comparisons above without proving that any lettering was drawn.
            inked += lettering->GetPixel(x, y) != kWhite;
        }
    }
    EXPECT_GT(inked, 200) << "the lettering has ink";
    EXPECT_EQ(label.GetPixel(2, 2), kWhite);
}

// With three layers the active index stays where it is unless the last row goes: 1 stays 1, 0
// stays 0, and 2 falls back to 1.
TEST_F(LayerWindowTest, DeleteRemovesTheActiveRowAndActivatesTheOneInItsPlaceOrTheNewLast) {
    const struct {
        const char* name;
        int active;
        int activeAfter;
    } cases[] = {{"Middle", 1, 1}, {"Last", 2, 1}, {"First", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The window holds a pointer to the canvas, so it goes before the canvas is reset and
        // Make() builds both anew.
        dialog.reset();
        canvas.Reset();
        Make({.layers = 3});
        dialog->SelectLayerRow(c.active);
        // The colours of the surviving labels in their order; deleting row 1 leaves those of
        // layers 0 and 2 for rows 0 and 1.
        std::vector<Color> remaining;
        for (int i = 0; i < 3; ++i) {
            if (i != c.active) {
                remaining.push_back(PatchColor(i));
            }
        }
        dialog->OnDeleteLayer();
        ASSERT_EQ(canvas.GetLayerCount(), 2u);
        ASSERT_EQ(dialog->RowCount(), 2);
        EXPECT_EQ(dialog->GetNextRowTop(), 5 + 2 * 70);
        EXPECT_EQ(canvas.GetActiveLayerIndex(), c.activeAfter);
        EXPECT_TRUE(ShowsOn(c.activeAfter));
        // Of two rows, 1 - activeAfter is the other one.
        EXPECT_FALSE(ShowsOn(1 - c.activeAfter));
        const QImage shown = Shown();
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(LabelPatch(row), remaining[row]) << "row " << row;
            // Only the inactive row is washed. The patch of layer 0, (0, 200, 90), then shows as
            // (98, 220, 121): its red is (250 * 100 + 0 * 155 + 127) / 255 = 98.
            const Color want = row == c.activeAfter ? remaining[row] : Over(kWash, remaining[row]);
            const QPoint at = PatchOnScreen(row);
            EXPECT_TRUE(Near(At(shown, at.x(), at.y()), want)) << "row " << row;
        }
    }
}

TEST_F(LayerWindowTest, AHiddenLayerMovedDownKeepsItsClosedEyeOnItsNewRow) {
    Make({.layers = 3});
    // The pointer follows the layer itself while its index changes from 0 to 1 and back.
    Layer* moved = canvas.GetLayer(0);
    QTest::mouseClick(dialog->VisibleButton(0), Qt::LeftButton);
    ASSERT_FALSE(moved->IsVisible());
    ASSERT_FALSE(ShowsOpenEye(0));

    dialog->OnMoveLayerDown();
    EXPECT_EQ(canvas.GetLayer(1), moved);
    EXPECT_EQ(canvas.GetActiveLayerIndex(), 1);
    EXPECT_TRUE(ShowsOn(1));
    EXPECT_FALSE(ShowsOn(0));
    EXPECT_TRUE(ShowsOpenEye(0));
    EXPECT_FALSE(ShowsOpenEye(1));
    EXPECT_TRUE(ShowsOpenEye(2));
    // Hiding the layer and moving it leave one step, so the click on the eye made none.
    EXPECT_EQ(canvas.GetUndoHistory()->GetUndoCount(), 1);

    dialog->OnMoveLayerUp();
    EXPECT_EQ(canvas.GetLayer(0), moved);
    EXPECT_FALSE(ShowsOpenEye(0));
    EXPECT_TRUE(ShowsOpenEye(1));
    EXPECT_TRUE(ShowsOn(0));
}

TEST_F(LayerWindowTest, MergeDownOfAHiddenActiveLayerAddsItsPictureAndLeavesNothingToUndo) {
    const Color red = MakeColor(255, 255, 0, 0);
    Make({.layers = 2});
    // Fills x 2 to 5 and y 3 to 7, so the pixel (3, 4) read after the merge lies inside.
    canvas.GetPictureAgent(0)->FillRectangleI(red, 2, 3, 4, 5);
    // Gives the history a step to lose and adds a third layer, so two are left after the merge.
    dialog->OnInsertLayer();
    // Hides the active layer 0, whose picture must still arrive in the layer behind it.
    QTest::mouseClick(dialog->VisibleButton(0), Qt::LeftButton);
    const Layer* behind = canvas.GetLayer(1);
    ASSERT_GT(canvas.GetUndoHistory()->GetUndoCount(), 0);

    prompter.QueueAnswer(true);
    dialog->OnMergeDown();
    EXPECT_EQ(prompter.Questions(),
              std::vector<std::string>{"Merge layers? Merge can't be undone."});
    ASSERT_EQ(canvas.GetLayerCount(), 2u);
    ASSERT_EQ(dialog->RowCount(), 2);
    // The layer behind survives as the same object and moves up to index 0; the active one is the
    // one that goes.
    EXPECT_EQ(canvas.GetLayer(0), behind);
    EXPECT_EQ(canvas.GetLayer(0)->GetPicture()->GetPixel(3, 4), red);
    EXPECT_TRUE(canvas.GetLayer(0)->IsVisible());
    EXPECT_TRUE(ShowsOpenEye(0));
    EXPECT_EQ(canvas.GetActiveLayerIndex(), 0);
    EXPECT_TRUE(ShowsOn(0));
    EXPECT_EQ(LabelPatch(0), PatchColor(1)) << "the merged layer keeps the label behind";
    // The merge empties the history, including the step of the insertion before it.
    EXPECT_EQ(canvas.GetUndoHistory()->GetUndoCount(), 0);
    EXPECT_EQ(UndoApplier(canvas).ApplyUndo(), UndoEffect::Nothing);
}

TEST_F(LayerWindowTest, MergeAllAnsweredNoChangesNothingAndYesLeavesOneVisibleLayer) {
    Make({.layers = 3});
    // No answer is queued here, which the scripted prompter treats as a no.
    dialog->OnMergeAll();
    EXPECT_EQ(canvas.GetLayerCount(), 3u);
    EXPECT_EQ(dialog->RowCount(), 3);

    // Hides the last layer, the one whose label survives, so the checks below show that the merged
    // layer becomes visible again.
    QTest::mouseClick(dialog->VisibleButton(2), Qt::LeftButton);
    prompter.QueueAnswer(true);
    dialog->OnMergeAll();
    ASSERT_EQ(canvas.GetLayerCount(), 1u);
    EXPECT_EQ(dialog->RowCount(), 1);
    EXPECT_EQ(LabelPatch(0), PatchColor(2));
    EXPECT_TRUE(canvas.GetLayer(0)->IsVisible());
    EXPECT_TRUE(ShowsOpenEye(0));
    EXPECT_TRUE(ShowsOn(0));
}

TEST_F(LayerWindowTest, TheActiveRowIsHighlightedBetweenLinesAndTheOthersWashed) {
    Make({.layers = 3});
    dialog->SelectLayerRow(1);
    const QImage shown = Shown();
    const int clientWidth = dialog->GetClientRect().width();
    // The samples at x 230 must fall inside the client area and to the right of the label.
    ASSERT_GT(clientWidth, 240);
    // Row 1's band: highlight beside the label, lines at its top and bottom, a red frame.
    EXPECT_TRUE(Near(At(shown, 230, 70 + 35), Over(kHighlight, kWhite)));
    // Left of the buttons, which start at x 5: the highlight spans the margin as well.
    EXPECT_TRUE(Near(At(shown, 2, 70 + 2), Over(kHighlight, kWhite)));
    EXPECT_EQ(At(shown, clientWidth - 3, 70), kBlack);
    // The band of row 1 runs from its top line at y 70 to this one at y 140, which is also where
    // row 2 begins.
    EXPECT_EQ(At(shown, 230, 140), kBlack);
    // Column 40 is the left edge of the label's frame and row 75, sampled next, its top edge.
    EXPECT_EQ(At(shown, 40, 75 + 30), MakeColor(255, 255, 0, 0));
    EXPECT_EQ(At(shown, 120, 75), MakeColor(255, 255, 0, 0));
    // Screen x 60 is label x 20, well clear of the patch, which covers label x 90 to 109.
    EXPECT_TRUE(Near(At(shown, 60, 75 + 30), kWhite)) << "the active label is not washed";
    // The other rows: white beside the label, washed label with a black frame.
    for (const int row : {0, 2}) {
        SCOPED_TRACE(row);
        const int top = 70 * row;
        EXPECT_EQ(At(shown, 230, top + 35), kWhite);
        EXPECT_EQ(At(shown, 40, top + 5 + 30), kBlack);
        // White under the wash comes out as (253, 253, 222), distinct from plain white by far more
        // than the tolerance of one.
        EXPECT_TRUE(Near(At(shown, 60, top + 5 + 30), Over(kWash, kWhite)));
        const QPoint at = PatchOnScreen(row);
        EXPECT_TRUE(Near(At(shown, at.x(), at.y()), Over(kWash, PatchColor(row))));
    }
    EXPECT_EQ(At(shown, 230, 3 * 70 + 35), kWhite) << "below the last row";
}

TEST_F(LayerWindowTest, APressOnARowSelectsItAndOneBelowTheRowsChangesNothing) {
    Make({.layers = 3});
    // y 150 / 70 gives row 2; the later press at y 220 / 70 gives 3, and there is no such row.
    Press(dialog.get(), QPoint(240, 2 * 70 + 10));
    EXPECT_EQ(canvas.GetActiveLayerIndex(), 2);
    EXPECT_TRUE(ShowsOn(2));
    EXPECT_FALSE(ShowsOn(0));
    Press(dialog.get(), QPoint(240, 3 * 70 + 10));
    EXPECT_EQ(canvas.GetActiveLayerIndex(), 2);
    QTest::mouseClick(dialog->SelectButton(0), Qt::LeftButton);
    EXPECT_EQ(canvas.GetActiveLayerIndex(), 0);
    EXPECT_TRUE(ShowsOn(0));
    EXPECT_FALSE(ShowsOn(2));
    EXPECT_EQ(canvas.GetUndoHistory()->GetUndoCount(), 0) << "selecting is no step";
}

class ScrolledLayerWindowTest : public LayerWindowTest {
protected:
    // Eight rows end at 565; a client 281 high leaves a range of 284, which is no multiple of
    // the line step.
    void MakeEightRows() { Make({.layers = 8, .height = 281}); }
    // Goes through the bar's own slider actions, as a click on its arrows or trough would, rather
    // than setting a value directly.
    void Request(QAbstractSlider::SliderAction action) {
        dialog->GetScrollBar()->triggerAction(action);
    }
    // Checks that the window, its bar and the buttons of the first and last rows agree. At 28 the
    // first select button sits at y 5 - 28 = -23 and the last eye at y 40 + 490 - 28 = 502.
    void ExpectRowsAt(int scrollPos) {
        EXPECT_EQ(dialog->GetScrollPos(), scrollPos);
        EXPECT_EQ(dialog->GetScrollBar()->value(), scrollPos);
        EXPECT_EQ(dialog->SelectButton(0)->y(), 5 - scrollPos);
        EXPECT_EQ(dialog->VisibleButton(7)->y(), 40 + 7 * 70 - scrollPos);
    }
};

TEST_F(ScrolledLayerWindowTest, LineRequestsMoveThreePixelsAndStopAtTheLastRowsBottom) {
    MakeEightRows();
    ASSERT_EQ(dialog->GetContentHeight(), 565);
    // 565 of content less the 281 that are visible.
    ASSERT_EQ(dialog->GetScrollBar()->maximum(), 284);
    Request(QAbstractSlider::SliderSingleStepAdd);
    ExpectRowsAt(3);
    // Far more steps than are needed: 94 steps of 3 reach 282, and the next is cut short at 284
    // instead of going to 285.
    for (int i = 0; i < 200; ++i) {
        Request(QAbstractSlider::SliderSingleStepAdd);
    }
    ExpectRowsAt(284);
    // The last row's bottom line sits on the client's last pixel row.
    const QImage shown = Shown();
    EXPECT_EQ(At(shown, 230, 280), kWhite) << "row 7 is not active";
    const QPoint patch = PatchOnScreen(7);
    EXPECT_TRUE(Near(At(shown, patch.x(), patch.y()), Over(kWash, PatchColor(7))));
    // Steps back from the clamped end itself: 284 - 3 = 281, not a multiple of three.
    Request(QAbstractSlider::SliderSingleStepSub);
    ExpectRowsAt(281);
}

TEST_F(ScrolledLayerWindowTest, PageRequestsMoveATenthOfTheRangeAndOnlyAReleasedThumbScrolls) {
    MakeEightRows();
    Request(QAbstractSlider::SliderPageStepAdd);
    // 284 / 10 is 28 with the fraction dropped, and every page step here is that long, whatever
    // the position.
    ExpectRowsAt(28);
    Request(QAbstractSlider::SliderPageStepAdd);
    ExpectRowsAt(56);
    Request(QAbstractSlider::SliderPageStepSub);
    ExpectRowsAt(28);

    QScrollBar* bar = dialog->GetScrollBar();
    // While the thumb is held its position moves to 200 but the bar's value stays at 28, and so do
    // the rows. Letting go makes 200 the value.
    bar->setSliderDown(true);
    bar->setSliderPosition(200);
    ExpectRowsAt(28);
    bar->setSliderDown(false);
    ExpectRowsAt(200);
    const QImage shown = Shown();
    // Row 3's patch is now at y 5 + 210 + 30 - 200 = 45, so the grab shows that the painted labels
    // scrolled along with the buttons.
    const QPoint patch = PatchOnScreen(3);
    EXPECT_TRUE(Near(At(shown, patch.x(), patch.y()), Over(kWash, PatchColor(3))));
}

TEST_F(ScrolledLayerWindowTest, GrowingWhileScrolledHalfwayNeverScrollsAboveTheFirstRow) {
    MakeEightRows();
    // Half of the range of 284.
    dialog->GetScrollBar()->setValue(142);
    ExpectRowsAt(142);
    dialog->resize(dialog->width(), 281 + 100);
    // The 100 pixels gained are taken off the scroll position, 142 - 100 = 42, and off the range,
    // 565 - 381 = 184.
    ExpectRowsAt(42);
    EXPECT_EQ(dialog->GetScrollBar()->maximum(), 184);
    dialog->resize(dialog->width(), 381 + 100);
    // Another 100 would give 42 - 100 = -58, so the position stops at zero.
    ExpectRowsAt(0);
    dialog->resize(dialog->width(), 800);
    ExpectRowsAt(0);
    // The rows need only 565, so the content height is raised to the client's 800 and nothing is
    // left to scroll.
    EXPECT_EQ(dialog->GetContentHeight(), 800);
    EXPECT_FALSE(dialog->GetScrollBar()->isEnabled());
    // Two pixels from the top lies the band of the active row 0, which shows that the picture too
    // is back at the start.
    EXPECT_EQ(At(Shown(), 230, 2), Over(kHighlight, kWhite));
}

TEST_F(ScrolledLayerWindowTest, InsertingPastTheWindowExtendsTheScrollRange) {
    Make({.layers = 3, .height = 281});
    // Three rows end at 215, within the 281 of the client.
    ASSERT_FALSE(dialog->GetScrollBar()->isEnabled());
    dialog->OnInsertLayer();
    EXPECT_EQ(dialog->GetContentHeight(), 5 + 4 * 70);
    // The fourth row brings the content to 285, four pixels more than fit, which is enough to
    // enable the bar.
    EXPECT_EQ(dialog->GetScrollBar()->maximum(), 285 - 281);
    EXPECT_TRUE(dialog->GetScrollBar()->isEnabled());
}

TEST_F(LayerWindowTest, ARightClickOnTheActiveRowOffersTheLayerActionsAndElsewhereInsertNew) {
    Make({.layers = 3});
    dialog->SelectLayerRow(1);
    // The order counts, since the lists are compared item by item.
    const QStringList layerActions{"Insert",  "Delete",     "Rename",   "Move Down",
                                   "Move Up", "Merge Down", "Merge All"};
    EXPECT_EQ(MenuOfferedAt(dialog.get(), QPoint(230, 70)), layerActions) << "band's top edge";
    // The point is in the button's own coordinates; a click on a row's button must offer what the
    // row itself does.
    EXPECT_EQ(MenuOfferedAt(dialog->SelectButton(1), QPoint(3, 3)), layerActions);
    // The band takes in its top edge at y 70 but not y 140, which already belongs to row 2.
    EXPECT_EQ(MenuOfferedAt(dialog.get(), QPoint(230, 140)), QStringList{"Insert New"})
        << "band's bottom edge";
    EXPECT_EQ(MenuOfferedAt(dialog.get(), QPoint(230, 20)), QStringList{"Insert New"});
    EXPECT_EQ(MenuOfferedAt(dialog->VisibleButton(2), QPoint(3, 3)), QStringList{"Insert New"});

    // Triggers the item without popping the menu up, to show that it is wired to the insertion.
    dialog->GetInsertMenu()->actions().front()->trigger();
    EXPECT_EQ(canvas.GetLayerCount(), 4u);
    EXPECT_EQ(dialog->RowCount(), 4);
}

TEST_F(LayerWindowTest, ARightPressOutsideTheClientAreaOrEscapeOrEnterHidesTheWindow) {
    const struct {
        const char* name;
        // A plain function pointer is enough, as none of the lambdas captures anything.
        void (*act)(CLayerDialog&);
    } cases[] = {
        {"ScrollBar",
         [](CLayerDialog& window) {
             SendMouse(window.GetScrollBar(), QEvent::MouseButtonPress, QPoint(4, 40),
                       Qt::RightButton, Qt::RightButton);
         }},
        {"TitleBar",
         [](CLayerDialog& window) {
             // Built by hand with a point 10 pixels above the client area, where a title bar would
             // be, and sent straight to the window.
             QMouseEvent press(QEvent::NonClientAreaMouseButtonPress, QPointF(60, -10),
                               window.mapToGlobal(QPointF(60, -10)), Qt::RightButton,
                               Qt::RightButton, Qt::NoModifier);
             QApplication::sendEvent(&window, &press);
         }},
        {"Escape", [](CLayerDialog& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
        {"Enter", [](CLayerDialog& window) { QTest::keyClick(&window, Qt::Key_Return); }},
    };
    Make({.layers = 2});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has hidden the window, so each one shows it again first.
        ASSERT_TRUE(ShowAndWait(dialog.get()));
        c.act(*dialog);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->RowCount(), 2) << "hiding keeps every row";
    }
    ASSERT_TRUE(ShowAndWait(dialog.get()));
    // The counterpart to the cases above: the same button pressed inside row 1 leaves the window
    // open.
    SendMouse(dialog.get(), QEvent::MouseButtonPress, QPoint(230, 100), Qt::RightButton,
              Qt::RightButton);
    EXPECT_TRUE(dialog->isVisible()) << "a right press inside only opens a menu";
}

}  // namespace
}  // namespace tv
