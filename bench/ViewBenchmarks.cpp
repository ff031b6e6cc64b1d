/*
 * Times the view's repaint with Google Benchmark, from single steps up to whole drag events. The
 * compose and copy cases work on loose pictures of seeded pixels and take their rectangle from
 * SegmentArea, so rival implementations handle the same area. The segment, redraw and drag cases
 * drive a complete ViewScene instead. Each case builds its pictures or scene before the timed
 * loop, skips with an error when that fails, and sets its item count after the loop. Register has
 * to run before the library is told to run the benchmarks.
 */
#include "ViewBenchmarks.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "PixmanView.h"
#include "ViewScene.h"
#include "raster/DrawAgent.h"
#include "raster/Surface.h"
#include "view/ZoomedCopy.h"
#include "view/core/PageComposer.h"

namespace tv {

namespace {

// One segment of a stroke with the 45 px brush, a few pixels long as the pointer moves between
// two repaints.
constexpr PagePoint kSegmentStart{200, 150};
// The segment runs 6 px right and 3 px down, about 6.7 px long, so the brush's width rather than
// the stroke's length decides most of the dirty rectangle.
constexpr PagePoint kSegmentEnd{206, 153};

// Returns null when the surface cannot be created, which ComposePictures::IsValid later picks up.
// The same seed gives the same pixels, so each case that asks for seeds 1 to 4 starts from
// identical pictures.
std::unique_ptr<Surface> RandomPage(unsigned seed) {
    auto page = Surface::Create(ViewBenchmarks::kPageSize, ViewBenchmarks::kPageSize,
                                PixelFormat::PremultipliedArgb);
    if (page) {
        FillSemiTransparent(*page, seed);
    }
    return page;
}

// The dirty rectangle the canvas reports for the segment.
Rect SegmentArea() {
    // A throwaway scene with one layer is enough here: it sets up the same brush as the full
    // scenes, and the rectangle comes from the stroke, not from the pictures.
    ViewScene scene(ViewBenchmarks::kPageSize, ViewBenchmarks::kPageSize, 1,
                    WindowSize{ViewBenchmarks::kWindowWidth, ViewBenchmarks::kWindowHeight}, 100);
    Stroke& stroke = scene.GetCanvas().GetStroke();
    stroke.Press(PenSample{1024, kSegmentStart.x, kSegmentStart.y});
    stroke.Sample(PenSample{1024, kSegmentEnd.x, kSegmentEnd.y});
    return stroke.Flush();
}

// The pictures a composition reads and writes, with every pixel semi-transparent.
struct ComposePictures {
    std::unique_ptr<Surface> composed = RandomPage(1);
    std::unique_ptr<Surface> behind = RandomPage(2);
    std::unique_ptr<Surface> active = RandomPage(3);
    std::unique_ptr<Surface> front = RandomPage(4);
    std::unique_ptr<Surface> window =
        Surface::Create(ViewBenchmarks::kWindowWidth, ViewBenchmarks::kWindowHeight,
                        PixelFormat::PremultipliedArgb);
    // The members are created independently, so any of them may be null. Cases dereference them
    // without further tests and must therefore go through Made first.
    bool IsValid() const { return composed && behind && active && front && window; }
};

// A page refused by the memory budget ends the case with the reason instead of a crash.
bool Made(const ComposePictures& pictures, benchmark::State& state) {
    if (!pictures.IsValid()) {
        state.SkipWithError("the memory budget refused the pictures");
    }
    return pictures.IsValid();
}

// Items are pixels here, so the reported rate is pixels per second. The product starts from the
// 64-bit iteration count, which keeps it from overflowing int in long runs. Call it after the
// timed loop, when the count is final.
void CountPixels(benchmark::State& state, const Rect& area) {
    state.SetItemsProcessed(state.iterations() * area.width * area.height);
    state.counters["pixels"] = area.width * area.height;
}

// The composition done by one PageComposer call that takes all three layers at once;
// ComposeSeparate is its counterpart with one pass over the area per step.
void ComposeFused(benchmark::State& state) {
    ComposePictures pictures;
    if (!Made(pictures, state)) {
        return;
    }
    const Rect area = SegmentArea();
    for (auto _ : state) {
        PageComposer::ComposeArea(*pictures.composed, *pictures.behind, pictures.active.get(),
                                  *pictures.front, area);
        // Makes the compiler treat the written pixels as observed, so the work of an iteration
        // cannot be dropped as dead stores.
        benchmark::ClobberMemory();
    }
    CountPixels(state, area);
}

// The same composition in four passes over the area: a white fill, then one draw for each picture.
// The agent is created before the loop, so its setup is not timed.
void ComposeSeparate(benchmark::State& state) {
    ComposePictures pictures;
    if (!Made(pictures, state)) {
        return;
    }
    const Rect area = SegmentArea();
    auto agent = DrawAgent::Create(pictures.composed.get());
    for (auto _ : state) {
        // The fill must be repeated in each iteration. Without it the semi-transparent pictures
        // would pile up on the previous iteration's result instead of starting from white.
        agent->FillRectangleI(MakeColor(255, 255, 255, 255), area.x, area.y, area.width,
                              area.height);
        // The order is bottom to top: swapping entries would change the blended picture.
        for (const Surface* source :
             {pictures.behind.get(), pictures.active.get(), pictures.front.get()}) {
            agent->DrawImagePointRect(*source, area.x, area.y, area);
        }
        benchmark::ClobberMemory();
    }
    CountPixels(state, area);
}

// The pixman side of the comparison. The wrapper is built once outside the loop, so only Compose
// is measured.
void ComposePixman(benchmark::State& state) {
    ComposePictures pictures;
    if (!Made(pictures, state)) {
        return;
    }
    PixmanView pixman(*pictures.composed, *pictures.behind, *pictures.active, *pictures.front,
                      *pictures.window);
    const Rect area = SegmentArea();
    for (auto _ : state) {
        pixman.Compose(area);
        benchmark::ClobberMemory();
    }
    CountPixels(state, area);
}

// The composed page is opaque.
void MakeOpaque(Surface& page) {
    // Only the alpha byte is raised to 255; the colour bytes stay. The pixels remain valid
    // premultiplied ones, since no colour byte can exceed an alpha of 255.
    for (int y = 0; y < page.Height(); ++y) {
        std::uint32_t* row = page.ScanLine(y);
        for (int x = 0; x < page.Width(); ++x) {
            row[x] |= 0xFF000000u;
        }
    }
}

// Gets the window rectangle through the view's own geometry instead of multiplying by hand, so it
// follows the same rules as the view. The drag starts at the origin and the zoom changes by one
// percent per pixel of travel: zoom 250 needs x = 150, and zoom 37 needs x = -63.
RectF Destination(const Rect& area, int zoom) {
    ViewGeometry geometry;
    geometry.ResetView(ViewBenchmarks::kPageSize, ViewBenchmarks::kPageSize);
    geometry.BeginDrag(WindowPoint{});
    geometry.ZoomStep(WindowPoint{zoom - 100, 0});
    return geometry.PageToWindow(area, WindowPoint{});
}

// The copy the view makes: pixman's bilinear scaling when zoomed, chosen because it measured
// faster than the raster core's own scaler below, and the window agent's row copy at 100 %.
void CopyView(benchmark::State& state, int zoom) {
    ComposePictures pictures;
    if (!Made(pictures, state)) {
        return;
    }
    MakeOpaque(*pictures.composed);
    const Rect area = SegmentArea();
    const RectF destination = Destination(area, zoom);
    auto window = DrawAgent::Create(pictures.window.get());
    // Source copy replaces the window's pixels instead of blending with them, so what earlier
    // iterations left there has no influence on the result.
    window->SetCompositingMode(CompositingMode::SourceCopy);
    ZoomedCopy copy;
    copy.Bind(window.get(), pictures.composed.get());
    for (auto _ : state) {
        copy.Draw(destination, area);
        benchmark::ClobberMemory();
    }
    CountPixels(state, area);
}

// The same copy by the raster core's own bilinear scaler, which the view leaves to copies beyond
// pixman's reach (and whose row copy it uses at 100 %).
void CopyScaler(benchmark::State& state, int zoom) {
    ComposePictures pictures;
    if (!Made(pictures, state)) {
        return;
    }
    MakeOpaque(*pictures.composed);
    const Rect area = SegmentArea();
    const RectF destination = Destination(area, zoom);
    // The whole dirty rectangle in page coordinates, converted to float because the scaler takes
    // both rectangles as RectF.
    const RectF source{static_cast<float>(area.x), static_cast<float>(area.y),
                       static_cast<float>(area.width), static_cast<float>(area.height)};
    auto window = DrawAgent::Create(pictures.window.get());
    window->SetCompositingMode(CompositingMode::SourceCopy);
    for (auto _ : state) {
        window->DrawImageRectRect(*pictures.composed, destination, source);
        benchmark::ClobberMemory();
    }
    CountPixels(state, area);
}

// Unlike the two copies above, this one passes the page rectangle and the zoom and leaves the
// destination to PixmanView.
void CopyPixman(benchmark::State& state, int zoom) {
    ComposePictures pictures;
    if (!Made(pictures, state)) {
        return;
    }
    MakeOpaque(*pictures.composed);
    PixmanView pixman(*pictures.composed, *pictures.behind, *pictures.active, *pictures.front,
                      *pictures.window);
    const Rect area = SegmentArea();
    for (auto _ : state) {
        pixman.CopyScaled(area, zoom);
        benchmark::ClobberMemory();
    }
    CountPixels(state, area);
}

// One iteration is a whole pen move: stroke sample, composition and copy. Only the first iteration
// also presses the pen. Items are segments here, not pixels, so the rates cannot be compared with
// those of the compose and copy cases.
void SegmentRepaint(benchmark::State& state, int page, WindowSize window, int zoom) {
    ViewScene scene(page, page, ViewBenchmarks::kLayerCount, window, zoom);
    if (!scene.IsValid()) {
        state.SkipWithError("the scene could not be made");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.Segment(kSegmentStart, kSegmentEnd));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

// The window and the zoom are fixed, so differences between the registered cases come from the
// page's size alone.
void FullRedraw(benchmark::State& state, int pageWidth, int pageHeight) {
    ViewScene scene(pageWidth, pageHeight, ViewBenchmarks::kLayerCount,
                    WindowSize{ViewBenchmarks::kWindowWidth, ViewBenchmarks::kWindowHeight}, 100);
    if (!scene.IsValid()) {
        state.SkipWithError("the scene could not be made");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.FullRedraw());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

// A move drag: the pointer travels left and up a few pixels an event, as a hand drags, so
// that every event uncovers a strip of the page. After a travel across most of the window the
// drag starts again on a page composed afresh, outside the timing.
constexpr WindowPoint kMoveStep{6, 2};
// The last event before a restart has the pointer at (-900, -300): 150 steps of 6 and 2 pixels.
constexpr int kMoveEvents = 150;
// A zoom drag: ten points out, one a pixel, and back in, then again from a fresh page.
constexpr int kZoomSweep = 10;

// The scene is returned as a temporary and built directly in the caller's variable. That matters
// because ViewScene cannot be copied and its render host keeps a reference to the scene's own
// canvas, which would dangle if the object were moved elsewhere.
ViewScene LargeScene(int zoom) {
    return ViewScene(ViewBenchmarks::kLargePage, ViewBenchmarks::kLargePage,
                     ViewBenchmarks::kLayerCount,
                     WindowSize{ViewBenchmarks::kWindowWidth, ViewBenchmarks::kWindowHeight}, zoom);
}

// Restart composes and paints the full page, which would swamp the cost of the single event being
// measured. Pausing is only meaningful inside the timed loop.
void RestartUntimed(benchmark::State& state, ViewScene& scene) {
    state.PauseTiming();
    scene.Restart();
    state.ResumeTiming();
}

// With recompose false an event repaints from the existing composites; with true it marks them
// stale first, so the two variants show what composing again costs per event.
void MoveDrag(benchmark::State& state, int zoom, bool recompose) {
    ViewScene scene = LargeScene(zoom);
    if (!scene.IsValid()) {
        state.SkipWithError("the scene could not be made");
        return;
    }
    int event = 0;
    for (auto _ : state) {
        // The test comes before the event, so a restart happens only when another event follows.
        // After event 150 the counter returns to 0 and the next pointer is (-6, -2) again,
        // matching the drag anchor that Restart puts at the origin.
        if (event == kMoveEvents) {
            RestartUntimed(state, scene);
            event = 0;
        }
        ++event;
        const WindowPoint pointer{-kMoveStep.x * event, -kMoveStep.y * event};
        benchmark::DoNotOptimize(scene.MoveEvent(pointer, recompose));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void ZoomDrag(benchmark::State& state, int zoom, bool recompose) {
    ViewScene scene = LargeScene(zoom);
    if (!scene.IsValid()) {
        state.SkipWithError("the scene could not be made");
        return;
    }
    int event = 0;
    for (auto _ : state) {
        if (event == 2 * kZoomSweep) {
            RestartUntimed(state, scene);
            event = 0;
        }
        ++event;
        // Events 1 to 10 give travel -1 to -10, event 11 gives 11 - 20 = -9, and event 20 gives 0.
        // From zoom 100 the sweep thus goes down to 90 and ends back at 100.
        const int travel = event <= kZoomSweep ? -event : event - 2 * kZoomSweep;
        benchmark::DoNotOptimize(scene.ZoomEvent(WindowPoint{travel, 0}, recompose));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

// Names come from the helpers in the header, so code that looks up a result can build the same
// string. The temporary strings may die after each call, because the library keeps its own copy.
// Arguments after the function are passed to it behind the state.
void ViewBenchmarks::Register() {
    benchmark::RegisterBenchmark(ComposeName("fused").c_str(), ComposeFused);
    benchmark::RegisterBenchmark(ComposeName("separate").c_str(), ComposeSeparate);
    benchmark::RegisterBenchmark(ComposeName("pixman").c_str(), ComposePixman);
    for (const int zoom : kZooms) {
        benchmark::RegisterBenchmark(CopyName("view", zoom).c_str(), CopyView, zoom);
        benchmark::RegisterBenchmark(CopyName("scaler", zoom).c_str(), CopyScaler, zoom);
        benchmark::RegisterBenchmark(CopyName("pixman", zoom).c_str(), CopyPixman, zoom);
    }
    const WindowSize wide{kWindowWidth, kWindowHeight};
    for (const int zoom : kZooms) {
        benchmark::RegisterBenchmark(SegmentName(("zoom" + std::to_string(zoom)).c_str()).c_str(),
                                     SegmentRepaint, kPageSize, wide, zoom);
    }
    // Differs from the zoom100 segment case only in the page size, and the next case differs from
    // it only in the window size, so each isolates one influence.
    benchmark::RegisterBenchmark(SegmentName("page4096").c_str(), SegmentRepaint, kLargePage, wide,
                                 100);
    benchmark::RegisterBenchmark(SegmentName("window800").c_str(), SegmentRepaint, kPageSize,
                                 WindowSize{800, 600}, 100);
    // The three pages separate page size from window size: 4096 x 4096, exactly the window's 1920
    // x 1080, and 4096 x 1080, which has the window's rows but more than twice its width.
    benchmark::RegisterBenchmark(FullRedrawName("page4096").c_str(), FullRedraw, kLargePage,
                                 kLargePage)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(FullRedrawName("window-sized").c_str(), FullRedraw, kWindowWidth,
                                 kWindowHeight)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(FullRedrawName("window-rows").c_str(), FullRedraw, kLargePage,
                                 kWindowHeight)
        ->Unit(benchmark::kMicrosecond);
    // Three zooms, with and without recomposing, for move and zoom drags make twelve cases,
    // reported in microseconds.
    for (const int zoom : kZooms) {
        for (const bool recompose : {false, true}) {
            benchmark::RegisterBenchmark(DragName("move", zoom, recompose).c_str(), MoveDrag, zoom,
                                         recompose)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(DragName("zoom", zoom, recompose).c_str(), ZoomDrag, zoom,
                                         recompose)
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

}  // namespace tv
