#pragma once

#include <vector>

#include "DabSpec.h"
#include "canvas/PenSample.h"
#include "canvas/PenState.h"

namespace tv {

class Canvas;

// A 2000-sample tablet stroke of the "Large Soft Brush" across the page: a wave from the left
// edge to the right with the pressure rising and falling, samples a few pixels apart as a
// tablet reports them.
class StrokeFixture {
public:
    static constexpr int kSampleCount = 2000;
    static constexpr unsigned kPressureScale = 1024;

    explicit StrokeFixture(int pageSize);

    const std::vector<PenSample>& Samples() const { return m_samples; }
    const PenState& Brush() const { return m_brush; }

    // Gives the canvas the brush and the pressure scale.
    void Prepare(Canvas& canvas) const;
    // Paints the stroke on the active layer as the view does: the first sample at pointer-down,
    // the rest queued and flushed whenever the queue is full and at the end. Returns the union of
    // the dirty rectangles' areas as a checksum the optimiser cannot drop.
    long long Paint(Canvas& canvas) const;

    // The same dabs, from the segment walk and the tip state, with the alpha the engine gives
    // them: what the other libraries draw for this stroke.
    std::vector<DabSpec> Dabs() const;

private:
    std::vector<PenSample> m_samples;
    PenState m_brush;
};

}  // namespace tv
