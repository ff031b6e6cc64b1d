/*
 * Carries a pen stroke from press to undo step. Press fixes the layer and tip, starts the tile
 * capture if undo is on and paints the first dab; Sample and Flush then feed the painter's queue
 * and paint from it, while Clip adds each changed area to m_painted. Release turns that area and
 * the captured tiles into an undo record and resets the state through Abandon. Handwriting on a
 * label shares the painter, its queue and the pen state, but has its own active flag and no
 * capture.
 */
#include "canvas/Stroke.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "canvas/Canvas.h"
#include "canvas/Prompter.h"
#include "canvas/UndoRecord.h"
#include "raster/Surface.h"

namespace tv {

namespace {

// The widest dab the tip can stamp, by which the undo tiles are sized.
int WidestDab(const TipState& tip) {
    // The cap keeps the cast in range: an unsigned tip size above INT_MAX would otherwise not fit
    // the int.
    constexpr unsigned kWidest = 1u << 20;
    return static_cast<int>(
        std::min({std::max({tip.tipMaxWidth, tip.tipMaxHeight, tip.tipMinWidth, tip.tipMinHeight}),
                  kWidest}));
}

}  // namespace

bool Stroke::UndoEnabled() const {
    const UndoHistory* history = m_canvas.GetUndoHistory();
    return history != nullptr && history->GetCapacity() > 0;
}

Layer* Stroke::StrokeLayer() const { return m_canvas.GetLayer(m_layerIndex); }

// On a page 100 wide, x -5 with width 20 becomes x 0 with width 20, and x 90 with width 20 is cut
// to 10. An area beyond the right edge gets a negative width, so the result must be tested before
// use, as Clip does.
Rect Stroke::ClipToPage(const Rect& area, int pageWidth, int pageHeight) {
    Rect clipped = area;
    clipped.x = std::max(clipped.x, 0);
    clipped.y = std::max(clipped.y, 0);
    // The sum is taken in 64 bits because x plus width can exceed int.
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
    // An empty m_painted means nothing has been painted yet, so the first area replaces it;
    // uniting with the empty rectangle could pull the origin into the step.
    m_painted = m_painted.IsEmpty() ? area : UniteRects(m_painted, area);
    return area;
}

Rect Stroke::Press(const PenSample& sample) {
    // A press whose release never came ends that stroke first, so it still undoes on its own.
    if (m_active) {
        Release();
    }
    m_active = true;
    m_painted = Rect{};
    m_layerIndex = m_canvas.GetActiveLayerIndex();
    m_painter.SetQueuedSampleCount(0);
    PenState& pen = m_canvas.GetPenState();
    m_painter.UpdateTipState(pen);

    const bool onPage = sample.x >= 0 && sample.y >= 0 &&
                        sample.x <= static_cast<int>(m_canvas.GetPageWidth()) &&
                        sample.y <= static_cast<int>(m_canvas.GetPageHeight());
    Layer* layer = StrokeLayer();
    DrawAgent* agent = m_canvas.GetPictureAgent(m_layerIndex);
    if (layer == nullptr || agent == nullptr) {
        return Rect{};
    }
    // The capture must begin before the first dab, since the painter hands it each box just before
    // writing there. It also begins for a press off the page, as later samples may bring the
    // stroke onto it.
    if (UndoEnabled()) {
        const Surface& picture = *layer->GetPicture();
        m_capture.Begin(picture.Width(), picture.Height(), WidestDab(m_painter.GetTipState()));
    }
    // The stroke stays active with an empty queue, so painting starts once two later samples have
    // been queued and flushed.
    if (!onPage) {
        return Rect{};
    }
    pen.SetPoint(sample.x, sample.y);
    pen.SetPressure(sample.pressure);
    pen.CommitPressure();
    pen.CommitPoint();
    // The press sample stays queued as the start of the first segment, so one further sample is
    // enough for Flush to paint.
    m_painter.QueueSample(sample.x, sample.y, sample.pressure);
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
    Layer* layer = StrokeLayer();
    DrawAgent* agent = m_canvas.GetPictureAgent(m_layerIndex);
    // A segment needs two samples. A lone one stays queued and becomes the start of the next
    // segment.
    if (!m_active || layer == nullptr || agent == nullptr || m_painter.GetQueuedSampleCount() < 2) {
        return Rect{};
    }
    const DirtyRect dirty =
        m_painter.FlushSamples(m_canvas.GetPenState(), *agent, *layer->GetPicture());
    // A union that ends at 0 lies wholly left of or above the page.
    if (dirty.right == 0 || dirty.bottom == 0) {
        return Rect{};
    }
    return Clip(dirty);
}

bool Stroke::RecordStep() {
    // A stroke that changed nothing on the page, or ran without a capture, leaves no step.
    if (m_painted.IsEmpty() || !m_capture.IsActive() || !UndoEnabled()) {
        return false;
    }
    UndoContent content;
    content.layerIndex = m_layerIndex;
    content.x = m_painted.x;
    content.y = m_painted.y;
    std::unique_ptr<UndoTiles> tiles = m_capture.Finish();
    if (!tiles) {
        // The memory for the stroke's old pixels could not be had: the stroke stays painted but
        // cannot be undone, and the user is told rather than finding an Undo that does nothing.
        m_canvas.GetPrompter().TellFailure(Failure::UndoImage);
        return false;
    }
    auto record = std::make_unique<UndoRecord>();
    record->Set(UndoKind::PaintStep, std::move(content), std::move(tiles));
    m_canvas.PushUndo(std::move(record));
    return true;
}

bool Stroke::Release() {
    if (!m_active) {
        return false;
    }
    // The step must be recorded before Abandon, which clears the painted area and drops the
    // capture.
    const bool recorded = RecordStep();
    Abandon();
    return recorded;
}

void Stroke::Abandon() {
    m_active = false;
    m_painter.SetQueuedSampleCount(0);
    m_capture.Abandon();
    m_painted = Rect{};
}

void Stroke::PressLabel(const PenSample& sample) {
    DrawAgent* label = m_canvas.GetActiveLabelAgent();
    // Handwriting cannot start during a page stroke: both use one queue, and emptying it below
    // would lose the stroke's waiting samples.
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
    // The label agent is looked up at each flush, so the ink goes to the label of the layer active
    // at that moment.
    if (DrawAgent* label = m_canvas.GetActiveLabelAgent(); m_labelActive && label != nullptr) {
        m_painter.FlushLabelSamples(m_canvas.GetPenState(), *label);
    }
}

// Samples still queued are dropped unpainted, so FlushLabel has to be called first for the last of
// the writing to appear.
void Stroke::ReleaseLabel() {
    m_labelActive = false;
    m_painter.SetQueuedSampleCount(0);
}

}  // namespace tv
