#pragma once

#include "canvas/PenSample.h"
#include "canvas/StrokePainter.h"
#include "canvas/TileCapture.h"
#include "raster/Rect.h"

namespace tv {

class Canvas;
class Layer;

// The one way a stroke reaches the page, for the view, the headless tool, the tests and the
// benchmarks alike. Press starts it and paints its first dab, Sample queues each further pen
// position (cheap enough for every tablet packet), Flush paints every queued segment at once, and
// Release ends the stroke as one undo step that covers exactly what this stroke painted. The
// painting calls return the page area they changed, cut to the page, for the caller to show.
//
// While the history keeps steps, every tile of the layer is copied before the stroke first
// paints there, so the step keeps the old pixels of just what the stroke changed. A stroke stays
// on the layer it began on.
//
// Handwriting on the active layer's label uses the same queue: PressLabel, Sample, FlushLabel,
// ReleaseLabel; it makes no undo step (the label pad records the whole label when it closes).
class Stroke {
public:
    explicit Stroke(Canvas& canvas) : m_canvas(canvas) { m_painter.SetCapture(&m_capture); }
    Stroke(const Stroke&) = delete;
    Stroke& operator=(const Stroke&) = delete;

    // The raw pressure that counts as full pressure.
    void SetPressureScale(unsigned scale) { m_painter.SetPressureScale(scale); }
    unsigned GetPressureScale() const { return m_painter.GetPressureScale(); }

    // Fixes the tip from the working brush, also when the sample misses the page, so that a
    // stroke entering the page from outside paints with it. On the page (edges included) the
    // first dab is painted at the sample and the steps Redo could bring back are dropped.
    Rect Press(const PenSample& sample);
    // Queues a sample of the stroke or the handwriting under way; dropped when 128 already wait,
    // and ignored when neither is under way.
    void Sample(const PenSample& sample);
    // Paints the segments between the queued samples and keeps the last one queued. An empty
    // rectangle when fewer than two samples waited.
    Rect Flush();
    // Ends the stroke and empties the queue; true when it became an undo step. Nothing is
    // copied here: the step takes the tiles kept on the way.
    bool Release();
    // Ends the stroke without an undo step, for when the page it painted on goes away.
    void Abandon();
    bool IsActive() const { return m_active; }
    // What this stroke has changed so far, cut to the page.
    const Rect& GetPaintedArea() const { return m_painted; }

    // Pressure plays no part in handwriting.
    void PressLabel(const PenSample& sample);
    void FlushLabel();
    void ReleaseLabel();
    bool IsWritingLabel() const { return m_labelActive; }

    const TipState& GetTipState() const { return m_painter.GetTipState(); }
    int GetDabAlpha() const { return m_painter.GetDabAlpha(); }
    int GetQueuedSampleCount() const { return m_painter.GetQueuedSampleCount(); }

    // Negative origins move to 0 with the size kept; then the size is cut at the page's edges.
    static Rect ClipToPage(const Rect& area, int pageWidth, int pageHeight);

private:
    bool UndoEnabled() const;
    Layer* StrokeLayer() const;
    Rect Clip(const DirtyRect& dirty);
    bool RecordStep();

    Canvas& m_canvas;
    StrokePainter m_painter;
    TileCapture m_capture;
    int m_layerIndex = 0;
    bool m_active = false;
    bool m_labelActive = false;
    Rect m_painted;
};

}  // namespace tv
