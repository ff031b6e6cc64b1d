/*
 * Drives a layered page through zooms, moves, scrolls and layer changes with simulated mouse
 * input, then checks that what the view has on screen is what a complete recomposition gives. The
 * comparison has two halves: the composed page is held against a reference blend of the layers,
 * and the window surface is saved and compared exactly with the one a full redraw produces. A
 * repaint before each layer change gives the view something composed from the old state, and a
 * repaint after it must not reuse that. The last tests cover queued mouse events and a new
 * document.
 */
#include <cmath>
#include <functional>
#include <random>
#include <set>

#include <qpa/qwindowsysteminterface.h>

#include <QCoreApplication>
#include <QWindow>

#include "ViewTestFixture.h"
#include "support/CaseName.h"
#include "support/ImageCompare.h"
#include "support/ReferenceRaster.h"

namespace tv {
namespace {

// A page larger than the window, so that moves and zooms uncover parts of it the view has not
// composed yet, with three layers of seeded semi-transparent pixels and the middle one active.
class ViewCacheTest : public ViewTest {
protected:
    // Leaves a page with three filled layers at indexes 0 to 2. The page limits have to be in the
    // setup before Open, because the document is made there from them.
    void OpenLayeredPage() {
        ViewSetup setup;
        setup.settings.maxPageWidth = 700;
        setup.settings.maxPageHeight = 500;
        Open(setup);
        ASSERT_TRUE(GetCanvas().AddLayer());
        ASSERT_TRUE(GetCanvas().AddLayer());
        for (int layer = 0; layer < 3; ++layer) {
            // A different seed for each layer, 11 to 13, keeps the layers unlike each other, so a
            // wrong order or a missing layer changes the picture.
            FillSeeded(layer, 11u + static_cast<unsigned>(layer));
        }
        GetCanvas().SetActiveLayerIndex(1);
        // Starts the test from a complete composition, so later differences come from the steps
        // under test and not from the filling.
        view->RequestFullRedraw();
    }

    // Blocks of 8 x 8 pixels, so that bilinear copies show the layers' edges at every zoom.
    void FillSeeded(int layer, unsigned seed) {
        // A fixed seed repeats the same picture on every run of a build. The order in which the
        // four channel calls below are evaluated is up to the compiler, so no test should rely on
        // particular colours.
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> channel(0, 255);
        const Surface& picture = *GetCanvas().GetLayer(layer)->GetPicture();
        for (int y = 0; y < picture.Height(); y += 8) {
            for (int x = 0; x < picture.Width(); x += 8) {
                // The first argument is alpha. Halving it gives 0 to 127, so no block is more than
                // about half opaque and the layers behind still contribute to the result.
                const Color color = MakeColor(channel(random) / 2, channel(random), channel(random),
                                              channel(random));
                FillLayer(layer, color, x, y, 8, 8);
            }
        }
    }

    // Sends one whole drag in the given mode: a press at from, a move for each point, and a
    // release at the last one. The path must not be empty, since its last element is read for the
    // release. The mode stays set afterwards.
    void DragIn(ViewMode mode, QPoint from, std::initializer_list<QPoint> path) {
        view->SetMode(mode);
        Press(Viewport(), from);
        for (const QPoint point : path) {
            Drag(Viewport(), point);
        }
        Release(Viewport(), *(path.end() - 1));
    }

    // A move there and back: the repaints of a view whose layers did not change as far as the
    // view can tell, ending where it started.
    void MoveAndBack() {
        // The steps are -10, -5 and then +10, +5, so the offsets end where they began. The view
        // has still repainted at a shifted position and again at the old one, uncovering a strip
        // each time.
        DragIn(ViewMode::ModeMove, QPoint(150, 100), {QPoint(140, 95), QPoint(150, 100)});
    }

    // Copies the window's pixels row by row. It has to be a copy, because the surface is drawn
    // over by the redraw it is later compared with.
    std::vector<Color> WindowPixels() const {
        const Surface& window = *view->GetRenderer().GetWindowSurface();
        std::vector<Color> pixels;
        for (int y = 0; y < window.Height(); ++y) {
            for (int x = 0; x < window.Width(); ++x) {
                pixels.push_back(window.GetPixel(x, y));
            }
        }
        return pixels;
    }

    // The composed page where the window shows it, against the visible layers drawn over white
    // one by one with exact arithmetic; the view's caches group the layers and round each
    // group, hence the tolerance.
    ::testing::AssertionResult ComposedShowsTheLayers() {
        const Surface& window = *view->GetRenderer().GetWindowSurface();
        const WindowPoint scroll{view->horizontalScrollBar()->value(),
                                 view->verticalScrollBar()->value()};
        // Only this area is checked, since the page outside the window need not have been composed
        // yet.
        const Rect shown = view->GetGeometry().VisiblePageArea(
            WindowSize{window.Width(), window.Height()}, scroll);
        const Canvas& canvas = GetCanvas();
        for (int y = shown.y; y < shown.Bottom(); ++y) {
            for (int x = shown.x; x < shown.Right(); ++x) {
                ReferencePixel want = ReferenceFromColor(kWhite);
                // Index 0 is the front layer, so the blend runs from the highest index down to 0
                // and puts each layer over the result so far.
                for (int i = static_cast<int>(canvas.GetLayerCount()) - 1; i >= 0; --i) {
                    const Layer& layer = *canvas.GetLayer(i);
                    if (layer.IsVisible()) {
                        // The stored value is read raw as premultiplied ARGB, which avoids a
                        // rounding step in the reference that a conversion to a plain colour would
                        // add.
                        const std::uint32_t stored = layer.GetPicture()->ScanLine(y)[x];
                        want = ReferenceOver(
                            want, ReferenceFromStored(stored, PixelFormat::PremultipliedArgb), 1);
                    }
                }
                const Color got = ComposedPixel(x, y);
                if (std::abs(RedOf(got) - want.red) > kComposeTolerance ||
                    std::abs(GreenOf(got) - want.green) > kComposeTolerance ||
                    std::abs(BlueOf(got) - want.blue) > kComposeTolerance) {
                    return ::testing::AssertionFailure()
                           << "composed page at " << x << ", " << y << ": got " << std::hex << got
                           << std::dec << ", want " << want.red << " " << want.green << " "
                           << want.blue;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // What the window shows now against what it shows once every layer is composed afresh, and
    // the composed page against the layers themselves.
    ::testing::AssertionResult ShowsWhatAFullRedrawShows() {
        // The pixels are taken before anything else, because the redraw below replaces them. The
        // call leaves the view freshly composed, so a test that calls it several times checks each
        // group of steps from a clean start.
        const std::vector<Color> shown = WindowPixels();
        // Guards against a pass that proves nothing: a blank or nearly uniform window would match
        // its own redraw. Seeded layers give far more than 50 different colours.
        if (std::set<Color>(shown.begin(), shown.end()).size() < 50) {
            return ::testing::AssertionFailure() << "the window shows too little to compare";
        }
        // This must come before the full redraw, which would recompose the page and hide stale
        // content. It also catches an error that both the partial and the full redraw share, which
        // comparing the two windows cannot show.
        if (::testing::AssertionResult layers = ComposedShowsTheLayers(); !layers) {
            return layers;
        }
        view->RequestFullRedraw();
        // The tolerance is 0: both pictures come from the same view, so partial repaints have to
        // match to the bit.
        return SurfaceMatchesColors(*view->GetRenderer().GetWindowSurface(), shown, 0);
    }

    // The largest difference allowed in each of red, green and blue, on the scale of 0 to 255. A
    // channel that is off by exactly 3 still passes.
    static constexpr double kComposeTolerance = 3;
};

struct ZoomCase {
    const char* name;
    int zoom;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in its messages.
void PrintTo(const ZoomCase& c, std::ostream* out) { *out << c.name; }

class MovedAndZoomedTest : public ViewCacheTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(MovedAndZoomedTest, ShowsTheSamePixelsAsAFullRedraw) {
    OpenLayeredPage();
    const int zoom = GetParam().zoom;
    // The zoom drag in small steps, as the pointer moves, then moves that push the page's corner
    // out of the window and bring it back in.
    const int travel = zoom - 100;
    DragIn(ViewMode::ModeZoom, QPoint(150, 100),
           {QPoint(150 + travel / 3, 100), QPoint(150 + 2 * travel / 3, 104),
            QPoint(150 + travel, 100)});
    ASSERT_EQ(view->GetGeometry().zoom, zoom);
    EXPECT_TRUE(ShowsWhatAFullRedrawShows()) << "after the zoom";

    DragIn(ViewMode::ModeMove, QPoint(150, 100),
           {QPoint(120, 80), QPoint(60, 40), QPoint(10, 20), QPoint(30, 120)});
    // Only the ends of the drag count: from (150, 100) to (30, 120) is -120 and +20. This also
    // shows that the zoom drag before it left both offsets at 0.
    ASSERT_EQ(view->GetGeometry().offsetX, -120);
    ASSERT_EQ(view->GetGeometry().offsetY, 20);
    EXPECT_TRUE(ShowsWhatAFullRedrawShows()) << "after moves left and down";

    // Adds 160 and 30, giving offsets of 40 and 50. Both are positive, so the page's top left
    // corner lies inside the window and margins show beside it.
    DragIn(ViewMode::ModeMove, QPoint(100, 100), {QPoint(170, 90), QPoint(260, 130)});
    EXPECT_TRUE(ShowsWhatAFullRedrawShows()) << "after moves right, past the page's corner";
}

INSTANTIATE_TEST_SUITE_P(Zooms, MovedAndZoomedTest,
                         ::testing::Values(ZoomCase{"Zoom37", 37}, ZoomCase{"Zoom100", 100},
                                           ZoomCase{"Zoom250", 250}),
                         CaseName{});

TEST_F(ViewCacheTest, ScrollingShowsTheSamePixelsAsAFullRedraw) {
    OpenLayeredPage();
    // Without a scroll range the setValue calls would be clamped to no movement and the test would
    // pass without scrolling.
    ASSERT_GT(view->horizontalScrollBar()->maximum(), 0);
    view->horizontalScrollBar()->setValue(90);
    view->verticalScrollBar()->setValue(40);
    // After the small steps comes a jump to the end, which brings the page's right edge into the
    // window.
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    EXPECT_TRUE(ShowsWhatAFullRedrawShows());
}

// A change to the layers, made the way the program makes it, and then only repaints that a move
// makes: every one must show the change, since a cache left as it was is a visible fault.
class LayerChangeTest;

struct ChangeCase {
    const char* name;
    // Receives the running test, so a case can reach its document and view. The class is declared
    // ahead because it takes this struct as its parameter type and each needs the other.
    std::function<void(LayerChangeTest&)> change;
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

// The cases are lambdas outside the class and cannot use protected members, so this class opens up
// what they need through using declarations and small forwarding methods.
class LayerChangeTest : public ViewCacheTest, public ::testing::WithParamInterface<ChangeCase> {
public:
    using ViewTest::prompter;
    using ViewTest::view;
    Canvas& Page() { return GetCanvas(); }
    CvellDoc& Doc() { return *doc; }
    LayerCommands& Layers() { return GetCanvas().GetLayerCommands(); }
    void PaintStroke() {
        // The mode is set each time, because a move made by an earlier step leaves the view in
        // move mode and the stroke would then drag the page.
        view->SetMode(ViewMode::ModePaint);
        Stroke({QPoint(20, 20), QPoint(200, 150), QPoint(250, 40)});
    }
    void MoveBackAndForth() { MoveAndBack(); }
};

TEST_P(LayerChangeTest, ShowsAfterAMove) {
    OpenLayeredPage();
    // Repaints with the old layers first, so that whatever the view keeps between repaints is in
    // place when the change comes. The second move then has to notice the change by itself, as no
    // full redraw is requested before the check.
    MoveAndBack();
    GetParam().change(*this);
    MoveAndBack();
    EXPECT_TRUE(ShowsWhatAFullRedrawShows());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LayerChangeTest,
    ::testing::Values(
        ChangeCase{"StrokeOnTheActiveLayer", [](LayerChangeTest& test) { test.PaintStroke(); }},
        ChangeCase{"LayerBehindHidden",
                   [](LayerChangeTest& test) { test.Layers().ToggleLayerVisible(2); }},
        ChangeCase{"LayerInFrontHidden",
                   [](LayerChangeTest& test) { test.Layers().ToggleLayerVisible(0); }},
        ChangeCase{"ActiveLayerHidden",
                   [](LayerChangeTest& test) { test.Layers().ToggleLayerVisible(1); }},
        ChangeCase{"AnotherLayerSelected",
                   [](LayerChangeTest& test) { test.Layers().SelectLayerRow(0); }},
        ChangeCase{"LayerMovedDown",
                   [](LayerChangeTest& test) { test.Layers().MoveLayerRowDown(0); }},
        ChangeCase{"ActiveLayerDeleted",
                   [](LayerChangeTest& test) { test.Layers().DeleteActiveLayer(); }},
        ChangeCase{"ActiveLayerMovedUp",
                   [](LayerChangeTest& test) { test.Layers().MoveLayerUp(1); }},
        ChangeCase{"ActiveLayerMovedDownThenUp",
                   [](LayerChangeTest& test) {
                       // Down raises the index, so the layer goes from 1 to 2 and is brought back
                       // from 2. The final order equals the first; the move between makes the view
                       // compose the intermediate order, which must not survive.
                       test.Layers().MoveLayerDown(1);
                       test.MoveBackAndForth();
                       test.Layers().MoveLayerUp(2);
                   }},
        ChangeCase{"ClearLayerInsertedBehind",
                   [](LayerChangeTest& test) { test.Layers().InsertLayer(); }},
        ChangeCase{"InsertedLayerUndone",
                   [](LayerChangeTest& test) {
                       test.Layers().InsertLayer();
                       // Repaints while the inserted layer exists, so the undo has to invalidate a
                       // composition of four layers.
                       test.MoveBackAndForth();
                       test.view->DoAction(ActionUndo);
                   }},
        ChangeCase{"DeletedLayerBehindRestored",
                   [](LayerChangeTest& test) {
                       // The layer is deleted while active, and then the front one is selected, so
                       // the undo restores a layer that lies behind the active one.
                       test.Layers().SelectLayerRow(2);
                       test.Layers().DeleteActiveLayer();
                       test.Layers().SelectLayerRow(0);
                       test.MoveBackAndForth();
                       test.view->DoAction(ActionUndo);
                   }},
        ChangeCase{"LayerInFrontHiddenAndShownAgain",
                   [](LayerChangeTest& test) {
                       test.Layers().ToggleLayerVisible(0);
                       // Repaints while the layer is hidden. Otherwise the two toggles would
                       // cancel out before the view had composed anything without it.
                       test.MoveBackAndForth();
                       test.Layers().ToggleLayerVisible(0);
                   }},
        ChangeCase{"OpaqueLayerInsertedBehind",
                   [](LayerChangeTest& test) {
                       test.Layers().InsertLayer();
                       // Index 3 is the rearmost of the four layers. The fill covers the whole
                       // page in opaque blue, so it replaces the white seen through the
                       // translucent layers everywhere.
                       test.Page().GetPictureAgent(3)->FillRectangleI(kBlue, 0, 0, 700, 500);
                       // Painting through the picture agent does not announce itself to the view,
                       // so the change is flagged here.
                       test.Page().SetCompositeStale(true);
                   }},
        // Behind the view's back: the stack the caches were made from is no longer the page's.
        ChangeCase{"ActiveIndexSetDirectly",
                   [](LayerChangeTest& test) { test.Page().SetActiveLayerIndex(2); }},
        ChangeCase{"VisibilitySetDirectly",
                   [](LayerChangeTest& test) { test.Page().GetLayer(0)->SetVisible(false); }},
        ChangeCase{"MergeDown",
                   [](LayerChangeTest& test) {
                       // The answer is queued before the command, so that it is there when the
                       // prompter is asked.
                       test.prompter.QueueAnswer(true);
                       test.Layers().MergeDown();
                   }},
        // Painted on another layer, then undone or redone with the middle one active.
        ChangeCase{"UndoOfAStrokeBehind",
                   [](LayerChangeTest& test) {
                       test.Layers().SelectLayerRow(2);
                       test.PaintStroke();
                       test.Layers().SelectLayerRow(1);
                       // The stroke is now part of what was last composed, and the layer that
                       // holds it is no longer active. The undo therefore changes pixels outside
                       // the active layer.
                       test.MoveBackAndForth();
                       test.view->DoAction(ActionUndo);
                   }},
        ChangeCase{"RedoOfAStrokeInFront",
                   [](LayerChangeTest& test) {
                       test.Layers().SelectLayerRow(0);
                       test.PaintStroke();
                       test.view->DoAction(ActionUndo);
                       test.Layers().SelectLayerRow(1);
                       // Repaints without the stroke, so the redo has to bring it back on a layer
                       // in front of the active one.
                       test.MoveBackAndForth();
                       test.view->DoAction(ActionRedo);
                   }},
        ChangeCase{"PageGrown",
                   [](LayerChangeTest& test) {
                       test.prompter.QueueAnswer(true);
                       test.Doc().OnIncreasePageHeight();
                   }}),
    CaseName{});

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        // Returning false passes the event on, so the viewport still paints and is only observed.
        return false;
    }
};

// Moves that arrive faster than the view repaints wait in Qt's queue; each must still move the
// page, but only the last needs to be painted, and it must be.
TEST_F(ViewCacheTest, ABurstOfDragEventsIsPaintedOnceHandledWithTheLastStep) {
    OpenLayeredPage();
    view->SetMode(ViewMode::ModeMove);
    QWindow* window = view->windowHandle();
    const auto send = [window, this](QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
                                     Qt::MouseButton button) {
        // The events go to the view's native window, so viewport positions are first mapped to the
        // view's own coordinates.
        const QPointF local = Viewport()->mapTo(view.get(), QPointF(at));
        QWindowSystemInterface::handleMouseEvent(window, local, view->mapToGlobal(local), buttons,
                                                 button, type);
    };
    send(QEvent::MouseButtonPress, QPoint(150, 100), Qt::LeftButton, Qt::LeftButton);
    constexpr int kMoves = 20;
    for (int i = 1; i <= kMoves; ++i) {
        // Queued and not yet delivered. Each step is 3 left and 1 up, so the twentieth lies at
        // (90, 80), which is -60 and -20 from the press.
        send(QEvent::MouseMove, QPoint(150 - 3 * i, 100 - i), Qt::LeftButton, Qt::NoButton);
    }
    // The counter goes in after queueing and comes out before the release, so it counts only the
    // paints caused by the waiting moves.
    PaintCounter counter;
    Viewport()->installEventFilter(&counter);
    QWindowSystemInterface::flushWindowSystemEvents();
    // Flushing delivers the mouse events; the repaints they ask for are posted events and need
    // these two calls to run.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    Viewport()->removeEventFilter(&counter);
    send(QEvent::MouseButtonRelease, QPoint(150 - 3 * kMoves, 100 - kMoves), Qt::NoButton,
         Qt::LeftButton);
    QWindowSystemInterface::flushWindowSystemEvents();

    // The offsets are the sum of all steps, so a move that was dropped without being accounted for
    // would show here even if the painting were right.
    EXPECT_EQ(view->GetGeometry().offsetX, -3 * kMoves);
    EXPECT_EQ(view->GetGeometry().offsetY, -kMoves);
    EXPECT_GE(counter.paints, 1);
    EXPECT_LT(counter.paints, kMoves / 2) << "the waiting moves were painted one by one";
    EXPECT_TRUE(ShowsWhatAFullRedrawShows());
}

// A new page is blank however the old one was composed.
TEST_F(ViewCacheTest, NewShowsABlankPageAfterAMove) {
    OpenLayeredPage();
    MoveAndBack();
    // Queued before the action, so that the prompter can answer during it.
    prompter.QueueAnswer(false);
    view->DoAction(ActionNewFile);
    // Repaints through an ordinary move, so that anything kept from the layered page would come
    // back into the window.
    MoveAndBack();
    const Surface& window = *view->GetRenderer().GetWindowSurface();
    // A sample of every seventh pixel each way is enough, since leftovers of the old page would
    // come in blocks of 8 x 8 or larger at this zoom.
    for (int y = 0; y < window.Height(); y += 7) {
        for (int x = 0; x < window.Width(); x += 7) {
            ASSERT_EQ(WindowPixel(x, y), kWhite) << "window at " << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace tv
