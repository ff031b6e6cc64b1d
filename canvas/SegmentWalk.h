#pragma once

#include <cstdlib>
#include <utility>

#include "TipState.h"

namespace tv {

// One dab of a stroke: its centre and size in page pixels.
struct Dab {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// A pen sample reduced to what the walk needs: its point and its pressure percent.
struct WalkEnd {
    int x = 0;
    int y = 0;
    int percent = 0;
};

// The dabs of one segment between two pen samples: a Bresenham walk along the major axis whose
// minor coordinate moves in steps of the dab spacing. The start point is not stamped (the previous
// segment or the stroke's first dab holds it). Pressure runs linearly from start to end, in
// percent steps of dp per pixel, truncated.
class SegmentWalk {
public:
    SegmentWalk(const TipState& tip, WalkEnd from, WalkEnd to);

    // The percent of the end with the larger coordinate along the walk: it sets the opacity of
    // every dab of the segment.
    int EndPercent() const { return m_to.percent; }
    bool HasDabs() const { return m_from.x != m_to.x; }

    // Calls stamp(const Dab&) for every dab in walk order; returns the number of dabs.
    template <typename StampFn>
    int ForEachDab(StampFn&& stamp) const;

private:
    const TipState& m_tip;
    WalkEnd m_from;
    WalkEnd m_to;
    bool m_steep;
};

inline SegmentWalk::SegmentWalk(const TipState& tip, WalkEnd from, WalkEnd to)
    : m_tip(tip),
      m_from(from),
      m_to(to),
      m_steep(std::abs(to.y - from.y) > std::abs(to.x - from.x)) {
    if (m_steep) {
        std::swap(m_from.x, m_from.y);
        std::swap(m_to.x, m_to.y);
    }
    if (m_from.x > m_to.x) {
        std::swap(m_from, m_to);
    }
}

template <typename StampFn>
int SegmentWalk::ForEachDab(StampFn&& stamp) const {
    if (!HasDabs()) {
        return 0;
    }
    const float step = m_tip.Spacing();
    const int dx = m_to.x - m_from.x;
    const int dy = std::abs(m_to.y - m_from.y);
    const int dp = (m_to.percent - m_from.percent) * 100 / dx;
    const float minorStep = m_from.y < m_to.y ? step : -step;
    const float startPercent = 100.0f * static_cast<float>(m_from.percent);
    float minor = static_cast<float>(m_from.y);
    int err = 0;
    int count = 0;
    for (int k = 1;; ++k) {
        const float travelled = static_cast<float>(k) * step;
        const float major = static_cast<float>(m_from.x) + travelled;
        if (major > static_cast<float>(m_to.x)) {
            break;
        }
        const int percent =
            static_cast<int>((startPercent + travelled * static_cast<float>(dp)) / 100.0f);
        const float width = m_tip.WidthAt(percent);
        const float height = m_tip.HeightAt(percent);
        stamp(m_steep ? Dab{minor, major, width, height} : Dab{major, minor, width, height});
        ++count;
        err += dy;
        if (2 * err >= dx) {
            minor += minorStep;
            err -= dx;
        }
    }
    return count;
}

}  // namespace tv
