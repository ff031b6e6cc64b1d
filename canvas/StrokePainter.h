#pragma once

#include <array>
#include <optional>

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

// Two corners, both included, of a rectangle whose size may lie past int's range.
struct PointBounds {
    PagePoint low;
    PagePoint high;
};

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
    // The corners of the smallest rectangle holding every queued sample's point; nothing with
    // none queued.
    std::optional<PointBounds> QueuedBounds() const;

private:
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
};

}  // namespace tv
