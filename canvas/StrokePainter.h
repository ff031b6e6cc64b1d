#pragma once

#include <array>

#include "canvas/DabPainter.h"
#include "canvas/PagePoint.h"
#include "canvas/PenSample.h"
#include "canvas/TipState.h"
#include "raster/Rect.h"

namespace tv {

class DrawAgent;
class PenState;
class SegmentWalk;
class Surface;
class TileCapture;

// Turns queued pen samples into dabs on a picture, and handwriting into strokes on a label.
// Samples are only queued by the input handlers; the next repaint paints them all in one pass.
class StrokePainter {
public:
    static constexpr int kQueueCapacity = 128;

    void SetPressureScale(unsigned scale) { pressureScale = scale; }
    unsigned GetPressureScale() const { return pressureScale; }

    // Fixes the tip of the stroke that is starting from the working brush.
    void UpdateTipState(const PenState& pen);
    const TipState& GetTipState() const { return m_tip; }
    int GetDabAlpha() const { return dabAlpha; }

    // Told before every dab what it may change, so that the stroke's undo step keeps the old
    // pixels; none by default.
    void SetCapture(TileCapture* capture) { m_capture = capture; }

    // first: stamps the minimum tip at the current point and fixes the tip state; otherwise
    // stamps the dabs from the previous point to the current one. Returns the changed pixels.
    DirtyRect PaintSegment(bool first, PenState& pen, DrawAgent& agent, Surface& picture);
    // Paints every queued segment, keeps the last sample queued and returns the union of the
    // segments' rectangles; (0, 0, 0, 0) with fewer than two samples.
    DirtyRect FlushSamples(PenState& pen, DrawAgent& agent, Surface& picture);

    void PaintLabelSegment(bool first, PenState& pen, DrawAgent& label);
    void FlushLabelSamples(PenState& pen, DrawAgent& label);

    // Drops the sample when the queue is full.
    void QueueSample(int x, int y, int pressure);
    void SetQueuedSampleCount(int count);
    int GetQueuedSampleCount() const { return m_queuedCount; }

private:
    // Hands the box a dab is about to change to the capture, when there is one.
    void BeforeWrite(const Surface& picture, const Rect& box) const;
    Rect StampDab(const PenState& pen, DrawAgent& agent, Surface& picture, float x, float y,
                  float width, float height) const;
    Rect PaintWalk(const PenState& pen, DrawAgent& agent, Surface& picture);
    Rect EraseWalk(const SegmentWalk& walk, DrawAgent& agent, Surface& picture) const;
    void KeepLastSample();

    unsigned pressureScale = 0;
    TipState m_tip;
    int dabAlpha = 0;
    std::array<PenSample, kQueueCapacity> m_queue{};
    int m_queuedCount = 0;
    DabPainter m_dabPainter;
    TileCapture* m_capture = nullptr;
};

}  // namespace tv
