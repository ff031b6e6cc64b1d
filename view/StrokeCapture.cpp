#include "view/StrokeCapture.h"

#include <algorithm>
#include <memory>

#include "canvas/Canvas.h"
#include "canvas/UndoRecord.h"
#include "raster/Surface.h"
#include "view/CaptureHost.h"
#include "view/ViewRenderer.h"
#include "view/ViewState.h"

namespace tv {

namespace {

constexpr Color kOutsideSample = MakeColor(255, 0, 0, 0);
// Dab rectangles get an anti-aliasing margin of a few pixels beyond half the tip; this is more
// than that.
constexpr int kReachMargin = 6;
constexpr WindowPoint kQuickMenuShift{100, 80};

bool IsStrokeMode(ViewMode mode) {
    return mode == ViewMode::ModePaint || mode == ViewMode::ModeStroke;
}

int ReachOf(const TipState& tip) {
    const unsigned widest =
        std::max({tip.tipMaxWidth, tip.tipMaxHeight, tip.tipMinWidth, tip.tipMinHeight});
    return static_cast<int>(std::min(widest, 1u << 20) / 2) + kReachMargin;
}

}  // namespace

StrokeCapture::StrokeCapture(Canvas& canvas, ViewGeometry& geometry, ViewState& state,
                             ViewRenderer& renderer, CaptureHost& host)
    : m_canvas(canvas), m_geometry(geometry), m_state(state), m_renderer(renderer), m_host(host) {}

void StrokeCapture::SampleColor(WindowPoint point) {
    const PagePoint page = m_geometry.WindowToPage(point, m_host.ScrollPosition());
    Color color = kOutsideSample;
    const Surface* composed = m_renderer.GetComposedPage();
    if (composed != nullptr && page.x >= 0 && page.y >= 0 && page.x < composed->Width() &&
        page.y < composed->Height()) {
        color = composed->GetPixel(page.x, page.y);
    }
    m_canvas.GetPenState().SetColor(color);
    m_host.SetPaintCursor();
    m_state.mode = ViewMode::ModePaint;
}

void StrokeCapture::CoverSegmentTo(PagePoint point) {
    UndoSnapshot& snapshot = m_renderer.GetUndoSnapshot();
    const Layer* layer = m_canvas.GetActiveLayer();
    if (snapshot.IsActive() && layer != nullptr) {
        const int left = std::min(m_lastPoint.x, point.x) - m_reach;
        const int top = std::min(m_lastPoint.y, point.y) - m_reach;
        const int right = std::max(m_lastPoint.x, point.x) + m_reach + 1;
        const int bottom = std::max(m_lastPoint.y, point.y) + m_reach + 1;
        snapshot.Cover(*layer->GetPicture(), Rect{left, top, right - left, bottom - top});
    }
    m_lastPoint = point;
}

void StrokeCapture::BeginSnapshot(PagePoint point) {
    UndoSnapshot& snapshot = m_renderer.GetUndoSnapshot();
    const Layer* layer = m_canvas.GetActiveLayer();
    const UndoHistory* history = m_canvas.GetUndoHistory();
    if (layer == nullptr || history == nullptr || history->GetCapacity() <= 0) {
        snapshot.End();
        return;
    }
    const Rect screenArea = m_geometry.ScreenPageArea(m_host.ScrollPosition(), m_host.ScreenSize(),
                                                      m_host.WindowOrigin());
    const bool onPage = m_geometry.IsOnPage(point);
    snapshot.Begin(*layer->GetPicture(), onPage ? screenArea : Rect{});
    snapshot.Cover(*layer->GetPicture(), m_state.strokeRect);
    CoverSegmentTo(point);
}

void StrokeCapture::Press(WindowPoint point) {
    m_capture = true;
    if (m_state.mode == ViewMode::ModeSample) {
        SampleColor(point);
    }
    if (m_state.mode == ViewMode::ModeMove || m_state.mode == ViewMode::ModeZoom) {
        m_geometry.BeginDrag(point);
    }
    if (!IsStrokeMode(m_state.mode)) {
        return;
    }
    m_state.mode = ViewMode::ModeStroke;
    m_state.strokePhase = StrokePhase::StrokeStarted;
    // The tip is fixed here even when the press misses the page, so that a stroke entering the
    // page from outside paints with the current brush.
    m_canvas.UpdateTipState();
    m_reach = ReachOf(m_canvas.GetTipState());

    const PagePoint page = m_geometry.WindowToPage(point, m_host.ScrollPosition());
    m_lastPoint = page;
    BeginSnapshot(page);
    if (!m_geometry.IsOnPage(page)) {
        return;
    }
    const int pressure = static_cast<int>(m_canvas.GetPressureScale());
    PenState& pen = m_canvas.GetPenState();
    pen.SetPoint(page.x, page.y);
    pen.SetPressure(pressure);
    pen.CommitPressure();
    pen.CommitPoint();
    m_canvas.QueueSample(page.x, page.y, pressure);
    const DirtyRect first = m_canvas.PaintSegment(true);
    m_state.dirtyRect =
        Rect{first.left, first.top, first.right - first.left, first.bottom - first.top};
    if (UndoHistory* history = m_canvas.GetUndoHistory()) {
        history->DiscardRedo();
    }
    m_host.RepaintNow();
}

void StrokeCapture::DragStep(WindowPoint point) {
    if (m_state.mode == ViewMode::ModeMove) {
        m_geometry.MoveStep(point);
    } else if (!m_geometry.ZoomStep(point)) {
        m_canvas.SetCompositeStale(true);
        m_host.RepaintNow();
        return;
    }
    m_host.UpdateScrollSizes();
    m_canvas.SetCompositeStale(true);
    m_host.RepaintNow();
}

void StrokeCapture::Move(WindowPoint point, bool leftButtonOnly) {
    quickMenuPoint = point;
    if (!m_capture) {
        return;
    }
    if ((m_state.mode == ViewMode::ModeMove || m_state.mode == ViewMode::ModeZoom) &&
        leftButtonOnly) {
        DragStep(point);
    }
    if (!IsStrokeMode(m_state.mode)) {
        return;
    }
    m_state.mode = ViewMode::ModeStroke;
    m_state.strokePhase = StrokePhase::StrokeContinuing;
    const PagePoint page = m_geometry.WindowToPage(point, m_host.ScrollPosition());
    CoverSegmentTo(page);
    m_canvas.QueueSample(page.x, page.y, static_cast<int>(m_canvas.GetPressureScale()));
    m_host.RepaintNow();
}

void StrokeCapture::RecordStroke() {
    const Rect area = m_state.strokeRect;
    const UndoHistory* history = m_canvas.GetUndoHistory();
    const Layer* layer = m_canvas.GetActiveLayer();
    UndoSnapshot& snapshot = m_renderer.GetUndoSnapshot();
    if (area.IsEmpty() || history == nullptr || history->GetCapacity() <= 0 || layer == nullptr ||
        snapshot.GetImage() == nullptr) {
        return;
    }
    auto record = std::make_unique<UndoRecord>();
    record->Set(static_cast<int>(UndoKind::PaintStep), m_canvas.GetActiveLayerIndex(), area.x,
                area.y, snapshot.GetImage()->CloneRegion(area, PixelFormat::Argb),
                layer->GetPicture()->CloneRegion(area, PixelFormat::Argb), nullptr, nullptr);
    m_canvas.PushUndo(std::move(record));
    m_host.UndoRecorded();
}

void StrokeCapture::Release(WindowPoint) {
    if (!m_capture) {
        return;
    }
    m_capture = false;
    if (!IsStrokeMode(m_state.mode)) {
        return;
    }
    m_state.mode = ViewMode::ModePaint;
    m_state.strokePhase = StrokePhase::NoStroke;
    m_state.dirtyRect.width = 0;
    m_state.dirtyRect.height = 0;
    RecordStroke();
    m_state.strokeRect.width = 0;
    m_state.strokeRect.height = 0;
    m_renderer.GetUndoSnapshot().End();
    m_canvas.SetQueuedSampleCount(0);
}

void StrokeCapture::RightPress(WindowPoint screenPoint) {
    quickMenuPoint =
        WindowPoint{screenPoint.x - kQuickMenuShift.x, screenPoint.y - kQuickMenuShift.y};
    if (m_state.mode != ViewMode::ModePaint) {
        m_host.SetPaintCursor();
        m_state.mode = ViewMode::ModePaint;
    }
}

}  // namespace tv
