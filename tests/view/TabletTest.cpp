/*
 * Sends synthetic pen events to the view and checks the strokes, undo steps and brush changes that
 * follow. TabletTest opens the view, aims a PenInjector at its viewport and replaces the tablet's
 * two brush hooks with a fake selector that records selections. Strokes from the pen are compared
 * with mouse strokes or with each other, with an undo between them so that they start from the
 * same empty layer. Further tests run with no tablet plugged in, aim the pen at a scroll bar, or
 * leave the view's own selector connected.
 */
#include <QEvent>
#include <QScrollBar>

#include <algorithm>
#include <string>
#include <vector>

#include "ViewTestFixture.h"
#include "brushes/core/BuiltinBrushTable.h"
#include "brushes/ui/CvellBrushSelectorDialog.h"
#include "canvas/AlphaRange.h"
#include "support/PenInjector.h"

namespace tv {
namespace {

using End = PenInjector::End;

constexpr int kCustomBrushId = 4101;
constexpr int kPencilBrushId = 4002;

// Stands in for the brush selector: the brush it shows, and every brush it was told to select.
struct FakeSelector {
    // Starts on a brush that is not the eraser, so a return to it can be told from staying on the
    // eraser.
    int selected = kCustomBrushId;
    // Kept in order with repeats, so a test can see a brush selected twice and not just the final
    // state.
    std::vector<int> selections;
};

class TabletTest : public ViewTest {
protected:
    // The view must be open first, since the injector needs its viewport and the hooks belong to
    // its tablet. Replacing both hooks keeps the view's real selector out of these tests.
    void OpenWithPen(const ViewSetup& setup = ViewSetup{}) {
        Open(setup);
        pen = std::make_unique<PenInjector>(Viewport());
        TabletContext& tablet = view->GetTablet();
        tablet.selectBrush = [this](int id) {
            selector.selected = id;
            selector.selections.push_back(id);
        };
        tablet.selectedBrush = [this] { return selector.selected; };
    }

    // Copies a built-in brush's parameters and kind straight into the canvas's pen state, without
    // going through a selector. An unknown name fails the test, but FAIL returns from this helper
    // alone and the caller runs on.
    void UseBrush(const char* name) {
        for (const BuiltinBrushRow& row : kBuiltinBrushTable) {
            if (std::string(row.name) == name) {
                PenState& state = GetCanvas().GetPenState();
                for (int index = 0; index < kBrushParamCount; ++index) {
                    state.SetParam(index, row.params[index]);
                }
                state.SetKind(row.kind);
                return;
            }
        }
        FAIL() << "no brush " << name;
    }

    // A pen stroke along the points, all at one pressure.
    void PenStroke(End end, std::initializer_list<QPointF> points, double pressure) {
        // The list must hold at least one point: the first is used for the press and the last
        // again for the release.
        auto point = points.begin();
        pen->Press(end, *point, pressure);
        for (++point; point != points.end(); ++point) {
            pen->Move(end, *point, pressure);
        }
        pen->Release(end, *(points.end() - 1));
    }

    // Counts the layer pixels that are not 0, the value of an unpainted pixel.
    int PaintedPixels(int layer) {
        const std::vector<Color> pixels = Pixels(layer);
        return static_cast<int>(
            std::count_if(pixels.begin(), pixels.end(), [](Color c) { return c != 0u; }));
    }

    FakeSelector selector;
    std::unique_ptr<PenInjector> pen;
};

TEST_F(TabletTest, PenPressureSetsTheDabSizeAndFullPressureMatchesTheMouse) {
    OpenWithPen();
    UseBrush("Large Soft Brush");
    EXPECT_EQ(GetCanvas().GetStroke().GetPressureScale(), TabletContext::kPressureScale);
    PenStroke(End::Tip, {{20, 40}, {50, 40}}, 1.0);
    const std::vector<Color> fullPen = Pixels(0);
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), 1);
    EXPECT_FALSE(view->GetPackets().IsPenAway());
    EXPECT_FALSE(view->GetTablet().IsPenDown());

    // Undo empties the layer, so the next picture holds one stroke alone.
    view->DoAction(ActionUndo);
    // The pen leaves before the mouse takes over, so the second stroke is judged as plain mouse
    // input.
    pen->Proximity(End::Tip, false);
    Stroke({{20, 40}, {50, 40}});
    EXPECT_EQ(Pixels(0), fullPen) << "a pen at full pressure paints as the mouse does";

    view->DoAction(ActionUndo);
    PenStroke(End::Tip, {{20, 40}, {50, 40}}, 0.1);
    const int light = PaintedPixels(0);
    EXPECT_GT(light, 0);
    // At a tenth of the pressure the dabs are smaller, so the same path must cover fewer pixels,
    // though still some.
    EXPECT_LT(light, static_cast<int>(std::count_if(fullPen.begin(), fullPen.end(),
                                                    [](Color c) { return c != 0u; })));
}

TEST_F(TabletTest, ATipReportingNoPressurePaintsEveryPacket) {
    OpenWithPen();
    PenStroke(End::Tip, {{20, 20}, {60, 20}, {60, 60}}, 0.0);
    // The two points lie in the middle of the two legs, so each leg has to be painted by its own
    // move.
    EXPECT_NE(GetCanvas().GetLayer(0)->GetPicture()->GetPixel(40, 20), 0u);
    EXPECT_NE(GetCanvas().GetLayer(0)->GetPicture()->GetPixel(60, 40), 0u)
        << "a move with a touching tip and no pressure was skipped";
}

TEST_F(TabletTest, HoveringPacketsPaintNothing) {
    OpenWithPen();
    pen->Proximity(End::Tip, true);
    for (int x = 10; x <= 100; x += 10) {
        pen->Hover(End::Tip, QPointF(x, 30));
    }
    EXPECT_EQ(PaintedPixels(0), 0);
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), 0);
    // The last hover was at (100, 30). The new stroke must start at its own press point and not be
    // joined to the hover path, so (50, 30) stays empty while (30, 60) is painted.
    PenStroke(End::Tip, {{20, 60}, {40, 60}}, 0.5);
    EXPECT_EQ(GetCanvas().GetLayer(0)->GetPicture()->GetPixel(50, 30), 0u);
    EXPECT_NE(GetCanvas().GetLayer(0)->GetPicture()->GetPixel(30, 60), 0u);
}

TEST_F(TabletTest, APacketJustOffThePageIsLeftOutAndTheStrokeGoesOn) {
    OpenWithPen();
    // The page is 120 x 80 at the window's top left corner; 121 is one pixel past its edge.
    PenStroke(End::Tip, {{100, 20}, {121, 50}, {100, 70}}, 0.8);
    const std::vector<Color> withDetour = Pixels(0);
    view->DoAction(ActionUndo);
    PenStroke(End::Tip, {{100, 20}, {100, 70}}, 0.8);
    // Equal pictures show two things: the outside packet did not bend the line towards (121, 50),
    // and it did not break the stroke, or the part down to (100, 70) would be missing.
    EXPECT_EQ(Pixels(0), withDetour);
}

TEST_F(TabletTest, MouseEventsDuringAPenStrokePaintNothingAndAMousePressEndsThePen) {
    OpenWithPen();
    pen->Press(End::Tip, QPointF(20, 20), 0.5);
    // A move with the left button held would paint in a mouse stroke, so it is a real test of
    // whether the pen's stroke shuts the mouse out.
    SendMouse(Viewport(), QEvent::MouseMove, QPoint(100, 70), Qt::NoButton, Qt::LeftButton);
    pen->Move(End::Tip, QPointF(30, 20), 0.5);
    EXPECT_EQ(GetCanvas().GetLayer(0)->GetPicture()->GetPixel(100, 70), 0u);
    EXPECT_TRUE(GetCanvas().GetStroke().IsActive());

    // The pen's release is lost; the next mouse press ends its stroke as an undo step of its
    // own and paints a full-pressure mouse stroke.
    Stroke({{60, 60}, {90, 60}});
    EXPECT_FALSE(view->GetTablet().IsPenDown());
    EXPECT_TRUE(view->GetPackets().IsPenAway());
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), 2);
    EXPECT_NE(GetCanvas().GetLayer(0)->GetPicture()->GetPixel(75, 60), 0u);
}

TEST_F(TabletTest, TheEraserEndSelectsTheEraserAndTheTipRestoresTheBrushOnce) {
    OpenWithPen();
    pen->Proximity(End::Eraser, true);
    EXPECT_EQ(selector.selected, TabletContext::kEraserBrushId);
    // Qt reports a proximity twice after some menus; the remembered brush must survive it.
    pen->Proximity(End::Eraser, true);
    pen->Proximity(End::Eraser, false);
    pen->Proximity(End::Tip, true);
    EXPECT_EQ(selector.selected, kCustomBrushId);
    pen->Proximity(End::Tip, false);
    pen->Proximity(End::Tip, true);
    // The two arrivals of the eraser select it twice, and the first return of the tip selects the
    // remembered brush. Leaving selects nothing, and the second return of the tip adds no entry
    // because the brush was already given back.
    EXPECT_EQ(selector.selections,
              (std::vector<int>{TabletContext::kEraserBrushId, TabletContext::kEraserBrushId,
                                kCustomBrushId}));
}

TEST_F(TabletTest, ABrushChosenByHandWhileErasingStillGivesWayToTheRememberedOne) {
    OpenWithPen();
    pen->Proximity(End::Eraser, true);
    // Set directly, as a choice by hand would, so it does not pass through selectBrush and is not
    // recorded.
    selector.selected = kPencilBrushId;
    pen->Proximity(End::Eraser, false);
    pen->Proximity(End::Tip, true);
    // The brush remembered when the eraser arrived, 4101, wins over 4002 chosen in the meantime.
    EXPECT_EQ(selector.selected, kCustomBrushId);
}

TEST_F(TabletTest, WithoutProximityEventsTheFirstPacketOfEachEndSwitchesTheBrush) {
    OpenWithPen();
    // No proximity is sent here, so the switch has to come from the end named in the stroke's own
    // packets.
    PenStroke(End::Eraser, {{20, 20}, {30, 20}}, 0.5);
    EXPECT_EQ(selector.selected, TabletContext::kEraserBrushId);
    PenStroke(End::Tip, {{20, 50}, {30, 50}}, 0.5);
    EXPECT_EQ(selector.selected, kCustomBrushId);
}

TEST_F(TabletTest, APenClickOnTheScrollBarScrolls) {
    ViewSetup setup;
    // A page of 2000 x 2000 is larger than the window, which gives the vertical bar a range to
    // scroll.
    setup.settings = DocumentSettings{2000, 2000, 10, 30};
    OpenWithPen(setup);
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // A second injector is needed because this one must send its events to the bar and not to the
    // viewport.
    PenInjector onBar(bar);
    // Three pixels above the bar's lower end and halfway across, where the down arrow is expected.
    const QPointF downArrow(bar->width() / 2.0, bar->height() - 3.0);
    onBar.Press(End::Tip, downArrow, 0.5);
    onBar.Release(End::Tip, downArrow);
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), 0);
}

// The pressure grows from nothing to full over a thousand packets: the tip and the dab alpha
// only ever grow, one percent at a time at most for a brush whose whole range is full pressure.
TEST_F(TabletTest, APressureRampGivesTipsAndAlphasThatNeverStepBack) {
    constexpr int kPackets = 1000;
    for (const char* brush : {"Large Soft Brush", "2B Pencil", "Marker", "Water Color Brush"}) {
        SCOPED_TRACE(brush);
        OpenWithPen();
        UseBrush(brush);
        pen->Press(End::Tip, QPointF(10, 10), 0.0);
        // The type is written tv::Stroke because inside the test body plain Stroke names the
        // fixture's method.
        const tv::Stroke& stroke = GetCanvas().GetStroke();
        const PenState& state = GetCanvas().GetPenState();
        const TipState& tip = stroke.GetTipState();
        const int hardness = state.GetParam(kHardness);
        // The state is held by reference, so reading the pressure again after a move gives that
        // packet's value.
        int lastPercent = tip.PressurePercent(state.GetPressure());
        float lastWidth = tip.WidthAt(lastPercent);
        int lastAlpha = stroke.GetDabAlpha();
        for (int i = 1; i < kPackets; ++i) {
            // The last packet has i = 999, which gives 999 / 999 = 1.0, full pressure exactly. The
            // path runs from x = 10.1 to 109.9, inside the 120 wide page, and the row alternates
            // between 10 and 11.
            pen->Move(End::Tip, QPointF(10 + i * 0.1, 10 + (i % 2)),
                      static_cast<double>(i) / (kPackets - 1));
            const int percent = tip.PressurePercent(state.GetPressure());
            ASSERT_GE(percent, lastPercent) << "packet " << i;
            // With 1000 packets the pressure rises by about a tenth of a percent at a time, so a
            // jump of two percent would mean lost steps. Other hardness values are held just to
            // never falling.
            if (hardness == 100) {
                ASSERT_LE(percent - lastPercent, 1) << "packet " << i;
            }
            ASSERT_GE(tip.WidthAt(percent), lastWidth) << "packet " << i;
            ASSERT_GE(stroke.GetDabAlpha(), lastAlpha) << "packet " << i;
            lastPercent = percent;
            lastWidth = tip.WidthAt(percent);
            lastAlpha = stroke.GetDabAlpha();
        }
        EXPECT_EQ(lastPercent, 100);
        EXPECT_EQ(lastAlpha, AlphaRange::FromBrush(state).At(100));
        pen->Release(End::Tip, QPointF(110, 11));
        // Closes this brush's view before the next one opens. GoogleTest calls TearDown again
        // after the last brush, so it has to bear a second call.
        TearDown();
    }
}

class UnpluggedTabletTest : public TabletTest {
protected:
    // The tablet goes away before the test body opens the view, so the view finds none at its
    // start.
    void SetUp() override { PenInjector::Unplug(); }
    void TearDown() override {
        TabletTest::TearDown();
        // Plugging is static state shared by the whole process, so it is restored here; otherwise
        // later tests would start without a tablet.
        PenInjector::PlugIn();
    }
};

TEST_F(UnpluggedTabletTest, TheUserIsToldOnceAndTheMouseAndALaterTabletBothPaint) {
    OpenWithPen();
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{TabletContext::kNoTabletMessage});
    Stroke({{20, 20}, {60, 20}});
    EXPECT_NE(GetCanvas().GetLayer(0)->GetPicture()->GetPixel(40, 20), 0u);
    // With no tablet the mouse still paints at the full pressure scale.
    EXPECT_EQ(GetCanvas().GetPenState().GetPressure(),
              static_cast<int>(TabletContext::kPressureScale));

    PenInjector::PlugIn();
    PenStroke(End::Tip, {{20, 60}, {60, 60}}, 0.5);
    EXPECT_NE(GetCanvas().GetLayer(0)->GetPicture()->GetPixel(40, 60), 0u);
    // Half pressure reads as one above half the scale. A value below the mouse's full scale shows
    // that the pen's own packet was used.
    EXPECT_EQ(GetCanvas().GetPenState().GetPressure(),
              static_cast<int>(TabletContext::kPressureScale / 2 + 1));
    // Plugging the tablet in later and painting with it must not bring the message up again.
    EXPECT_EQ(prompter.Texts().size(), 1u);
}

TEST_F(TabletTest, WithATabletAtStartNothingIsTold) {
    OpenWithPen();
    EXPECT_TRUE(prompter.Texts().empty());
}

// The view joins the pen's ends to its own brush selector: the eraser end chooses the eraser
// there, so the working brush erases, and the tip chooses the brush of before again.
TEST_F(ViewTest, ThePensEndsChooseTheirBrushesInTheViewsSelector) {
    Open();
    PenInjector pen(Viewport());
    // This test uses ViewTest without the fake selector, so the hooks the view itself installed
    // are the ones at work.
    const CvellBrushSelectorDialog& brushWindow = *view->GetBrushSelector();
    const int startBrush = brushWindow.GetSelectedBrushId();
    pen.Proximity(End::Eraser, true);
    EXPECT_EQ(brushWindow.GetSelectedBrushId(), TabletContext::kEraserBrushId);
    // The selector's choice must also reach the canvas, or the dialog would show the eraser while
    // strokes still painted.
    EXPECT_EQ(GetCanvas().GetPenState().GetKind(), Eraser);
    pen.Proximity(End::Eraser, false);
    pen.Proximity(End::Tip, true);
    EXPECT_EQ(brushWindow.GetSelectedBrushId(), startBrush);
    EXPECT_NE(GetCanvas().GetPenState().GetKind(), Eraser);
}

}  // namespace
}  // namespace tv
