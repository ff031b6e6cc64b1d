/*
 * Builds a real canvas, geometry and renderer without a user interface and drives them the way pen
 * and drag events would. The constructor fills the layers, sets up the brush and does a first full
 * paint through Restart; only when all of that succeeds is the scene valid. Each event method then
 * changes the stroke or the geometry and ends in one Paint call. Drag events build on the anchor
 * that Restart sets.
 */
#include "ViewScene.h"

#include <random>
#include <string_view>

#include "brushes/core/BuiltinBrushTable.h"
#include "raster/Surface.h"
#include "view/RenderHost.h"

namespace tv {

namespace {

// Samples in Segment carry this same value, so they are at full pressure. SegmentArea in the
// benchmarks passes a literal 1024 and has to be changed along with it.
constexpr unsigned kPressureScale = 1024;

// Gives the renderer the host it needs with no window behind it: scroll ranges are ignored, there
// are no bitmaps, and a layer window rebuild just clears the stale flag.
class BenchRenderHost : public RenderHost {
public:
    explicit BenchRenderHost(Canvas& canvas) : m_canvas(canvas) {}
    void SetScrollRange(WindowSize) override {}
    std::unique_ptr<Surface> LoadBitmap(int) override { return nullptr; }
    void RebuildLayerWindow() override { m_canvas.SetLayerWindowStale(false); }

private:
    Canvas& m_canvas;
};

// Returns the first matching row that is not an eraser, as a pointer into the table, or null when
// there is none, which leaves the scene invalid.
const BuiltinBrushRow* BrushOfDiameter(int diameter) {
    for (const BuiltinBrushRow& row : kBuiltinBrushTable) {
        if (row.params[kMaxTipSize] == diameter && row.kind != Eraser) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

void FillSemiTransparent(Surface& picture, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(1, 255);
    for (int y = 0; y < picture.Height(); ++y) {
        std::uint32_t* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x) {
            // Alpha falls in 0 to 127 and each colour is half of it, so no colour exceeds alpha,
            // as premultiplied pixels require. A random 201 gives alpha 100 and colour 50, the
            // pixel 0x64323232.
            const int alpha = byte(random) / 2;
            const int channel = alpha / 2;
            row[x] = static_cast<std::uint32_t>(alpha) << 24 |
                     static_cast<std::uint32_t>(channel) * 0x010101u;
        }
    }
}

ViewScene::ViewScene(int pageWidth, int pageHeight, int layerCount, WindowSize window, int zoom)
    : m_canvas(m_prompter),
      m_renderer(m_canvas, m_geometry),
      m_host(std::make_unique<BenchRenderHost>(m_canvas)),
      m_window(window),
      m_zoom(zoom) {
    m_canvas.Init(static_cast<unsigned>(pageWidth), static_cast<unsigned>(pageHeight),
                  static_cast<unsigned>(layerCount), 0);
    m_canvas.GetStroke().SetPressureScale(kPressureScale);
    for (int i = 0; i < layerCount; ++i) {
        if (!m_canvas.AddLayer()) {
            return;
        }
        FillSemiTransparent(*m_canvas.GetLayer(i)->GetPicture(), 77u + static_cast<unsigned>(i));
    }
    // With ten layers this is index 5: five layers below the active one and four above, so both
    // sides have something to compose.
    m_canvas.SetActiveLayerIndex(layerCount / 2);
    const BuiltinBrushRow* brush = BrushOfDiameter(kBrushDiameter);
    if (brush == nullptr) {
        return;
    }
    PenState& pen = m_canvas.GetPenState();
    for (int index = 0; index < kBrushParamCount; ++index) {
        pen.SetParam(index, brush->params[index]);
    }
    pen.SetKind(brush->kind);
    pen.SetColor(MakeColor(255, 30, 60, 120));

    m_canvas.SetLayerWindowStale(false);
    m_valid = Restart();
}

// The second BeginDrag makes the reached zoom the start of later drags. At zoom 250 a zoom event
// at x = -1 then gives 249; without it the event would count from 100 percent and give 99.
bool ViewScene::Restart() {
    m_geometry.ResetView(static_cast<int>(m_canvas.GetPageWidth()),
                         static_cast<int>(m_canvas.GetPageHeight()));
    m_geometry.BeginDrag(WindowPoint{});
    m_geometry.ZoomStep(WindowPoint{m_zoom - ViewGeometry::kFullZoom, 0});
    m_geometry.BeginDrag(WindowPoint{});
    return FullRedraw().failure == nullptr;
}

// Defined here because the header only declares RenderHost, and destroying the unique_ptr needs
// the complete type.
ViewScene::~ViewScene() = default;

// The stroke goes back and forth between a and b, so that every call paints one segment of the
// same length and tip, as a move of the pen does, and only the first call presses.
PaintResult ViewScene::Segment(PagePoint a, PagePoint b) {
    Stroke& stroke = m_canvas.GetStroke();
    const int pressure = static_cast<int>(kPressureScale);
    if (!stroke.IsActive()) {
        stroke.Press(PenSample{pressure, a.x, a.y});
        m_atSegmentEnd = false;
    }
    // The first call presses at a and goes to b, the second returns to a, and so on; the stroke is
    // never released in between.
    const PagePoint to = m_atSegmentEnd ? a : b;
    m_atSegmentEnd = !m_atSegmentEnd;
    stroke.Sample(PenSample{pressure, to.x, to.y});
    return m_renderer.Paint(*m_host, m_window, WindowPoint{}, stroke.Flush());
}

// The stale flag, not the rectangle, asks for the composition; the empty rectangle says that no
// stroke area is dirty.
PaintResult ViewScene::FullRedraw() {
    m_canvas.SetCompositeStale(true);
    return m_renderer.Paint(*m_host, m_window, WindowPoint{}, Rect{});
}

PaintResult ViewScene::MoveEvent(WindowPoint pointer, bool recompose) {
    m_geometry.MoveStep(pointer);
    return RepaintAfterStep(recompose);
}

PaintResult ViewScene::ZoomEvent(WindowPoint pointer, bool recompose) {
    m_geometry.ZoomStep(pointer);
    return RepaintAfterStep(recompose);
}

PaintResult ViewScene::RepaintAfterStep(bool recompose) {
    if (recompose) {
        m_canvas.SetCompositeStale(true);
    }
    return m_renderer.Paint(*m_host, m_window, WindowPoint{}, Rect{});
}

}  // namespace tv
