#include "canvas/Stroke.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "canvas/BrushKind.h"
#include "canvas/Canvas.h"
#include "canvas/UndoRecord.h"
#include "raster/Surface.h"

namespace tv {

namespace {

// Dabs reach half the tip past their sample, painted ones a few pixels more for anti-aliasing
// and the eastern brush's halo; this margin is more than that.
constexpr int kReachMargin = 6;

}  // namespace

bool Stroke::UndoEnabled() const {
    const UndoHistory* history = m_canvas.GetUndoHistory();
    const Surface* image = m_snapshot.GetImage();
    return history != nullptr && history->GetCapacity() > 0 && image != nullptr &&
           m_canvas.GetActiveLayer() != nullptr &&
           image->Width() == static_cast<int>(m_canvas.GetPageWidth()) &&
           image->Height() == static_cast<int>(m_canvas.GetPageHeight());
}

Rect Stroke::ClipToPage(const Rect& area, int pageWidth, int pageHeight) {
    Rect clipped = area;
    clipped.x = std::max(clipped.x, 0);
    clipped.y = std::max(clipped.y, 0);
    if (std::int64_t{clipped.x} + clipped.width > pageWidth) {
        clipped.width = pageWidth - clipped.x;
    }
    if (std::int64_t{clipped.y} + clipped.height > pageHeight) {
        clipped.height = pageHeight - clipped.y;
    }
    return clipped;
}

Rect Stroke::Clip(const DirtyRect& dirty) {
    const Rect area = ClipToPage(ToRect(dirty), static_cast<int>(m_canvas.GetPageWidth()),
                                 static_cast<int>(m_canvas.GetPageHeight()));
    if (area.IsEmpty()) {
        return Rect{};
    }
    m_painted = m_painted.IsEmpty() ? area : UniteRects(m_painted, area);
    return area;
}

// An eraser box pushed inside at the page's left or top edge starts at 0 and keeps its size, so
// it can reach a whole tip into the page whatever its sample. Samples may lie anywhere in int
// and tips be as large, so the area is worked out in 64 bits and cut to the page.
void Stroke::CoverReach(const PointBounds& samples) {
    const Layer* layer = m_canvas.GetActiveLayer();
    if (!m_snapshot.IsActive() || layer == nullptr) {
        return;
    }
    const TipState& tip = m_painter.GetTipState();
    const std::int64_t widest =
        std::max({tip.tipMaxWidth, tip.tipMaxHeight, tip.tipMinWidth, tip.tipMinHeight});
    const std::int64_t reach = widest / 2 + kReachMargin;
    std::int64_t left = std::int64_t{samples.low.x} - reach;
    std::int64_t top = std::int64_t{samples.low.y} - reach;
    std::int64_t right = std::int64_t{samples.high.x} + 1 + reach;
    std::int64_t bottom = std::int64_t{samples.high.y} + 1 + reach;
    if (m_canvas.GetPenState().GetKind() == Eraser) {
        right = std::max(right, widest + kReachMargin);
        bottom = std::max(bottom, widest + kReachMargin);
    }
    const std::int64_t width = m_canvas.GetPageWidth();
    const std::int64_t height = m_canvas.GetPageHeight();
    left = std::clamp<std::int64_t>(left, 0, width);
    top = std::clamp<std::int64_t>(top, 0, height);
    right = std::clamp<std::int64_t>(right, left, width);
    bottom = std::clamp<std::int64_t>(bottom, top, height);
    m_snapshot.Cover(*layer->GetPicture(),
                     Rect{static_cast<int>(left), static_cast<int>(top),
                          static_cast<int>(right - left), static_cast<int>(bottom - top)});
}

Rect Stroke::Press(const PenSample& sample, const Rect& snapshotArea) {
    // A press whose release never came ends that stroke first, so it still undoes on its own.
    if (m_active) {
        Release();
    }
    m_active = true;
    m_painted = Rect{};
    m_painter.SetQueuedSampleCount(0);
    PenState& pen = m_canvas.GetPenState();
    m_painter.UpdateTipState(pen);

    const bool onPage = sample.x >= 0 && sample.y >= 0 &&
                        sample.x <= static_cast<int>(m_canvas.GetPageWidth()) &&
                        sample.y <= static_cast<int>(m_canvas.GetPageHeight());
    Layer* layer = m_canvas.GetActiveLayer();
    DrawAgent* agent = m_canvas.GetActivePictureAgent();
    if (UndoEnabled()) {
        m_snapshot.Begin(*layer->GetPicture(), onPage ? snapshotArea : Rect{});
    }
    if (!onPage || layer == nullptr || agent == nullptr) {
        return Rect{};
    }
    pen.SetPoint(sample.x, sample.y);
    pen.SetPressure(sample.pressure);
    pen.CommitPressure();
    pen.CommitPoint();
    m_painter.QueueSample(sample.x, sample.y, sample.pressure);
    CoverReach(PointBounds{PagePoint{sample.x, sample.y}, PagePoint{sample.x, sample.y}});
    const Rect painted = Clip(m_painter.PaintSegment(true, pen, *agent, *layer->GetPicture()));
    if (UndoHistory* history = m_canvas.GetUndoHistory()) {
        history->DiscardRedo();
    }
    return painted;
}

void Stroke::Sample(const PenSample& sample) {
    if (m_active || m_labelActive) {
        m_painter.QueueSample(sample.x, sample.y, sample.pressure);
    }
}

Rect Stroke::Flush() {
    Layer* layer = m_canvas.GetActiveLayer();
    DrawAgent* agent = m_canvas.GetActivePictureAgent();
    if (!m_active || layer == nullptr || agent == nullptr || m_painter.GetQueuedSampleCount() < 2) {
        return Rect{};
    }
    CoverReach(*m_painter.QueuedBounds());
    const DirtyRect dirty =
        m_painter.FlushSamples(m_canvas.GetPenState(), *agent, *layer->GetPicture());
    // A union that ends at 0 lies wholly left of or above the page.
    if (dirty.right == 0 || dirty.bottom == 0) {
        return Rect{};
    }
    return Clip(dirty);
}

bool Stroke::RecordStep() {
    if (m_painted.IsEmpty() || !m_snapshot.IsActive() || !UndoEnabled()) {
        return false;
    }
    const Surface& picture = *m_canvas.GetActiveLayer()->GetPicture();
    // Parts of the area no dab reached were never copied; they are unchanged, so the layer has
    // their old pixels still.
    m_snapshot.Cover(picture, m_painted);
    UndoContent content;
    content.layerIndex = m_canvas.GetActiveLayerIndex();
    content.x = m_painted.x;
    content.y = m_painted.y;
    content.beforePicture = m_snapshot.GetImage()->CloneRegion(m_painted, PixelFormat::Argb);
    content.afterPicture = picture.CloneRegion(m_painted, PixelFormat::Argb);
    auto record = std::make_unique<UndoRecord>();
    record->Set(UndoKind::PaintStep, std::move(content));
    m_canvas.PushUndo(std::move(record));
    return true;
}

bool Stroke::Release() {
    if (!m_active) {
        return false;
    }
    const bool recorded = RecordStep();
    Abandon();
    return recorded;
}

void Stroke::Abandon() {
    m_active = false;
    m_painter.SetQueuedSampleCount(0);
    m_snapshot.End();
    m_painted = Rect{};
}

void Stroke::PressLabel(const PenSample& sample) {
    DrawAgent* label = m_canvas.GetActiveLabelAgent();
    if (m_active || label == nullptr) {
        return;
    }
    m_labelActive = true;
    PenState& pen = m_canvas.GetPenState();
    pen.SetPoint(sample.x, sample.y);
    pen.SetPressure(sample.pressure);
    pen.CommitPressure();
    pen.CommitPoint();
    m_painter.SetQueuedSampleCount(0);
    m_painter.QueueSample(sample.x, sample.y, sample.pressure);
    m_painter.PaintLabelSegment(true, pen, *label);
}

void Stroke::FlushLabel() {
    if (DrawAgent* label = m_canvas.GetActiveLabelAgent(); m_labelActive && label != nullptr) {
        m_painter.FlushLabelSamples(m_canvas.GetPenState(), *label);
    }
}

void Stroke::ReleaseLabel() {
    m_labelActive = false;
    m_painter.SetQueuedSampleCount(0);
}

}  // namespace tv
