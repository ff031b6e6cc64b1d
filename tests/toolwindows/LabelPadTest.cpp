// The label pad alone and as the layer window's Rename opens it: what a click, a drag, a move
// without a button, Clear, OK and Escape leave on the label, and the one undo step it makes.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

#include "LayerWindowFixture.h"
#include "canvas/UndoApplier.h"
#include "support/ModalDriver.h"
#include "support/PenInjector.h"
#include "toolwindows/CLayerRenameDialog.h"

namespace tv {
namespace {

constexpr Color kInk = MakeColor(255, 0, 0, 0);

class LabelPadTest : public LayerWindowTest {
protected:
    // The pen colour is set and the label copied before the pad is built, so that Changed() also
    // catches anything that opening the pad does to the label.
    void MakePad() {
        Make({.layers = 2});
        canvas.GetPenState().SetColor(kInk);
        before = LabelPixels();
        pad = std::make_unique<CLayerRenameDialog>(canvas, nullptr);
        ASSERT_TRUE(ShowAndWait(pad.get()));
    }
    void TearDown() override {
        // The pad was built on the fixture's canvas, so it goes first, before the base class drops
        // the layer window.
        pad.reset();
        LayerWindowTest::TearDown();
    }

    // Row by row from the top left, the order Changed() relies on when it turns an index back into
    // a point.
    std::vector<Color> LabelPixels() const {
        const Surface& label = *canvas.GetActiveLayer()->GetLabel();
        std::vector<Color> pixels;
        for (int y = 0; y < label.Height(); ++y) {
            for (int x = 0; x < label.Width(); ++x) {
                pixels.push_back(label.GetPixel(x, y));
            }
        }
        return pixels;
    }
    // The label pixels that changed since the pad opened.
    std::vector<QPoint> Changed() const {
        std::vector<QPoint> changed;
        const std::vector<Color> now = LabelPixels();
        for (int i = 0; i < static_cast<int>(now.size()); ++i) {
            if (now[i] != before[i]) {
                // Undoes the row-major order: index kLabelWidth + 3 is the point (3, 1). This
                // holds only while the label is exactly kLabelWidth wide.
                changed.emplace_back(i % Layer::kLabelWidth, i / Layer::kLabelWidth);
            }
        }
        return changed;
    }
    bool Inked(int x, int y) const {
        // Red alone tells the black ink (0) from white paper (255); the cut at 128 also accepts a
        // softened edge that is more than half ink.
        return RedOf(canvas.GetActiveLayer()->GetLabel()->GetPixel(x, y)) < 128;
    }
    // Whether some pixel within a pixel of the point is inked.
    bool InkedNear(int x, int y) const {
        // Reads the three by three block around the point, so callers must stay at least one pixel
        // away from the label's edges.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (Inked(x + dx, y + dy)) {
                    return true;
                }
            }
        }
        return false;
    }

    std::unique_ptr<CLayerRenameDialog> pad;
    std::vector<Color> before;
};

TEST_F(LabelPadTest, AClickPaintsOneDabAtThePointAndNothingElse) {
    MakePad();
    Press(pad.get(), QPoint(30, 20));
    Release(pad.get(), QPoint(30, 20));
    const std::vector<QPoint> changed = Changed();
    ASSERT_FALSE(changed.empty());
    EXPECT_TRUE(Inked(30, 20));
    for (const QPoint& point : changed) {
        // A Manhattan distance of 2 allows (32, 20) or (31, 21) but not (32, 21), which keeps the
        // dab to a small diamond.
        EXPECT_LE((point - QPoint(30, 20)).manhattanLength(), 2) << point.x() << ", " << point.y();
    }
    EXPECT_FALSE(pad->IsWriting());
}

TEST_F(LabelPadTest, AQuickDragLeavesAContinuousLineThroughItsSamples) {
    MakePad();
    // The pad is not painted between the moves, so the three samples wait for one paint.
    pad->setUpdatesEnabled(false);
    Press(pad.get(), QPoint(10, 30));
    Drag(pad.get(), QPoint(90, 30));
    Drag(pad.get(), QPoint(170, 50));
    pad->setUpdatesEnabled(true);
    // Updates must be on again before this call, as repaint() does nothing while they are
    // disabled. It paints at once, with the button still down.
    pad->repaint();
    Release(pad.get(), QPoint(170, 50));
    for (int x = 10; x <= 90; ++x) {
        ASSERT_TRUE(InkedNear(x, 30)) << "first segment at x " << x;
    }
    for (int x = 90; x <= 170; ++x) {
        // The straight line from (90, 30) to (170, 50): x 130 gives 30 + 40 * 20 / 80 = 40. The
        // division drops the fraction, which the one-pixel reach of InkedNear() absorbs.
        const int y = 30 + (x - 90) * 20 / 80;
        ASSERT_TRUE(InkedNear(x, y)) << "second segment at " << x << ", " << y;
    }
    // The pad shows the label as it now is, framed in black.
    const QImage shown = pad->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(Color{shown.pixel(50, 30)}, canvas.GetActiveLayer()->GetLabel()->GetPixel(50, 30));
    EXPECT_EQ(Color{shown.pixel(0, 40)}, kBlack);
    EXPECT_EQ(Color{shown.pixel(100, 0)}, kBlack);
}

TEST_F(LabelPadTest, MovingWithoutAPressedButtonDrawsNothing) {
    MakePad();
    for (const QPoint point : {QPoint(10, 10), QPoint(60, 40), QPoint(120, 20)}) {
        SendMouse(pad.get(), QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton);
    }
    // Forces a paint, so that any sample the moves had queued would reach the label before it is
    // compared.
    pad->repaint();
    EXPECT_TRUE(Changed().empty());
}

TEST_F(LabelPadTest, DraggingPastTheLabelsEdgeDrawsOnlyInsideTheLabel) {
    MakePad();
    Press(pad.get(), QPoint(150, 30));
    // The path leaves over the right edge, cuts back to a point below the label and returns
    // upwards through the bottom edge, so two borders are crossed.
    Drag(pad.get(), QPoint(260, 30));
    Drag(pad.get(), QPoint(150, 100));
    Drag(pad.get(), QPoint(150, 30));
    Release(pad.get(), QPoint(150, 30));
    // Two pixels in from the size is the furthest point whose neighbours, up to kLabelWidth - 1,
    // still lie on the label.
    EXPECT_TRUE(InkedNear(Layer::kLabelWidth - 2, 30));
    EXPECT_TRUE(InkedNear(150, Layer::kLabelHeight - 2));
    // Whatever lies beyond the label on the pad stays paper.
    const QImage shown = pad->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int x = Layer::kLabelWidth + 1; x < shown.width(); ++x) {
        ASSERT_EQ(Color{shown.pixel(x, 30)}, kWhite) << x;
    }
    // Stops above the Clear button, whose own pixels are not paper.
    for (int y = Layer::kLabelHeight + 1; y < pad->GetClearButton()->y(); ++y) {
        ASSERT_EQ(Color{shown.pixel(150, y)}, kWhite) << y;
    }
}

TEST_F(LabelPadTest, ThePenWritesWithItsOwnPositions) {
    MakePad();
    // The pen has to come into proximity before it presses and leaves after the release, as a real
    // one does.
    PenInjector pen(pad.get());
    pen.Proximity(PenInjector::End::Tip, true);
    pen.Press(PenInjector::End::Tip, QPointF(20.25, 15.5), 0.3);
    pen.Move(PenInjector::End::Tip, QPointF(120.5, 15.75), 0.6);
    pen.Release(PenInjector::End::Tip, QPointF(120.5, 15.75));
    pen.Proximity(PenInjector::End::Tip, false);
    for (int x = 20; x <= 120; ++x) {
        // The stroke runs between y 15.5 and 15.75; testing around row 15 covers rows 14 to 16, so
        // rounding either way passes.
        ASSERT_TRUE(InkedNear(x, 15)) << x;
    }
    EXPECT_FALSE(pad->IsWriting());
}

// Rename through the layer window's menu: the pad is modal, so a driver plays the user.
class RenameTest : public LayerWindowTest {
protected:
    // Plays one step on the pad that Rename opens. The step is queued first because
    // OnRenameLayer() returns only when the modal pad has closed. Seen() must then list exactly
    // one dialog, of the pad's class.
    void Rename(ModalDriver::Step step) {
        ModalDriver driver;
        driver.Queue(std::move(step));
        dialog->OnRenameLayer();
        ASSERT_EQ(driver.Seen(), std::vector<std::string>{"tv::CLayerRenameDialog"});
    }
    // One slanted stroke whose middle is (50, 32.5), which is why the tests read the label at (50,
    // 32).
    static void Scribble(QDialog& pad) {
        Press(&pad, QPoint(20, 20));
        Drag(&pad, QPoint(80, 45));
        Release(&pad, QPoint(80, 45));
    }
};

TEST_F(RenameTest, ClearThenOkLeavesAWhiteLabelThatTheWindowShowsAndUndoBringsBack) {
    Make({.layers = 2});
    const Color patch = PatchColor(0);
    Rename([](QDialog& pad) {
        auto& labelPad = static_cast<CLayerRenameDialog&>(pad);
        QTest::mouseClick(labelPad.GetClearButton(), Qt::LeftButton);
        QTest::mouseClick(labelPad.GetOkButton(), Qt::LeftButton);
    });
    const Surface& label = *canvas.GetLayer(0)->GetLabel();
    for (int y = 0; y < label.Height(); ++y) {
        for (int x = 0; x < label.Width(); ++x) {
            ASSERT_EQ(label.GetPixel(x, y), kWhite) << x << ", " << y;
        }
    }
    QPoint at = PatchOnScreen(0);
    // Row 0 is the active one and is drawn without the wash, so the white is compared exactly.
    EXPECT_EQ(At(Shown(), at.x(), at.y()), kWhite);
    // Clear and OK together make a single step.
    ASSERT_EQ(canvas.GetUndoHistory()->GetUndoCount(), 1);

    UndoApplier undo(canvas);
    EXPECT_EQ(undo.ApplyUndo(), UndoEffect::Layers);
    // The applier is given only the canvas, so the window is told to refresh before it is grabbed
    // again.
    dialog->RefreshLayers();
    EXPECT_EQ(LabelPatch(0), patch);
    EXPECT_EQ(At(Shown(), at.x(), at.y()), patch);
    EXPECT_EQ(undo.ApplyRedo(), UndoEffect::Layers);
    EXPECT_EQ(LabelPatch(0), kWhite);
}

// The pad draws what the pen queued when it paints; a stroke ended before the pad could paint
// (a busy machine, a window not yet on the screen) is drawn all the same.
TEST_F(RenameTest, AStrokeEndedBeforeThePadPaintedIsKept) {
    Make({.layers = 2});
    canvas.GetPenState().SetColor(kInk);
    // On a white label, a dark pixel at (50, 32) can come only from the stroke.
    canvas.GetLabelAgent(0)->Clear(kWhite);
    Rename([](QDialog& pad) {
        // Painting stays off from the press to the release, so the stroke is over before the pad
        // has had a chance to draw any of it.
        pad.setUpdatesEnabled(false);
        Scribble(pad);
        pad.setUpdatesEnabled(true);
        QTest::mouseClick(static_cast<CLayerRenameDialog&>(pad).GetOkButton(), Qt::LeftButton);
    });
    EXPECT_LT(RedOf(canvas.GetLayer(0)->GetLabel()->GetPixel(50, 32)), 128);
}

TEST_F(RenameTest, EscapeKeepsTheStrokesAsOkDoes) {
    const struct {
        const char* name;
        void (*close)(QDialog&);
    } cases[] = {
        {"Escape", [](QDialog& pad) { QTest::keyClick(&pad, Qt::Key_Escape); }},
        {"Ok",
         [](QDialog& pad) {
             QTest::mouseClick(static_cast<CLayerRenameDialog&>(pad).GetOkButton(), Qt::LeftButton);
         }},
    };
    Make({.layers = 2});
    canvas.GetPenState().SetColor(kInk);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from white; otherwise the stroke left by the first would satisfy the
        // check of the second.
        canvas.GetLabelAgent(0)->Clear(kWhite);
        // Counted after the clearing, so the difference of one below belongs to the pad alone.
        const int steps = canvas.GetUndoHistory()->GetUndoCount();
        const auto close = c.close;
        Rename([close](QDialog& pad) {
            Scribble(pad);
            close(pad);
        });
        EXPECT_LT(RedOf(canvas.GetLayer(0)->GetLabel()->GetPixel(50, 32)), 128);
        EXPECT_EQ(canvas.GetUndoHistory()->GetUndoCount(), steps + 1);
        // The stroke starts at (20, 20), so a stroke written to the wrong layer would show here.
        // The coloured patch of this label lies elsewhere, around (100, 30).
        EXPECT_EQ(canvas.GetLayer(1)->GetLabel()->GetPixel(20, 20), kWhite)
            << "only the active label is written";
    }
}

}  // namespace
}  // namespace tv
