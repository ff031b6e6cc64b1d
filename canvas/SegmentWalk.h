#pragma once

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "canvas/TipState.h"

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

// One segment between two pen samples walked along its major axis: a Bresenham walk whose
// minor coordinate moves in steps of the walk's spacing. The start point is not visited (the
// previous segment or the stroke's first dab holds it). Both the stroke painter (spaced by the
// tip) and the label painter (a pixel apart) walk this way.
class SegmentWalk {
public:
    SegmentWalk(WalkEnd from, WalkEnd to);

    // The percent of the end with the larger coordinate along the walk: it sets the opacity of
    // every dab of the segment.
    int EndPercent() const { return m_to.percent; }
    bool HasDabs() const { return m_from.x != m_to.x; }

    // Calls visit(x, y, k) at the k-th point (from 1) of the walk, in page coordinates; returns
    // the number of points.
    template <typename VisitFn>
    std::int64_t ForEachStep(float step, VisitFn&& visit) const;

    // Calls stamp(const Dab&) for every dab, spaced by the tip, with the pressure running
    // linearly from start to end in percent steps of dp per pixel, truncated.
    template <typename StampFn>
    std::int64_t ForEachDab(const TipState& tip, StampFn&& stamp) const;

private:
    WalkEnd m_from;
    WalkEnd m_to;
    bool m_steep;
};

inline SegmentWalk::SegmentWalk(WalkEnd from, WalkEnd to)
    : m_from(from),
      m_to(to),
      m_steep(std::abs(std::int64_t{to.y} - from.y) > std::abs(std::int64_t{to.x} - from.x)) {
    if (m_steep) {
        std::swap(m_from.x, m_from.y);
        std::swap(m_to.x, m_to.y);
    }
    if (m_from.x > m_to.x) {
        std::swap(m_from, m_to);
    }
}

template <typename VisitFn>
std::int64_t SegmentWalk::ForEachStep(float step, VisitFn&& visit) const {
    if (!HasDabs()) {
        return 0;
    }
    // The ends may be a whole int range apart.
    const std::int64_t dx = std::int64_t{m_to.x} - m_from.x;
    const std::int64_t dy = std::abs(std::int64_t{m_to.y} - m_from.y);
    const float minorStep = m_from.y < m_to.y ? step : -step;
    float minor = static_cast<float>(m_from.y);
    std::int64_t err = 0;
    std::int64_t count = 0;
    for (std::int64_t k = 1;; ++k) {
        const float major = static_cast<float>(m_from.x) + static_cast<float>(k) * step;
        if (major > static_cast<float>(m_to.x)) {
            break;
        }
        m_steep ? visit(minor, major, k) : visit(major, minor, k);
        ++count;
        err += dy;
        if (2 * err >= dx) {
            minor += minorStep;
            err -= dx;
        }
    }
    return count;
}

template <typename StampFn>
std::int64_t SegmentWalk::ForEachDab(const TipState& tip, StampFn&& stamp) const {
    if (!HasDabs()) {
        return 0;
    }
    const float step = tip.Spacing();
    const auto dp =
        static_cast<int>((m_to.percent - m_from.percent) * 100 / (std::int64_t{m_to.x} - m_from.x));
    const float startPercent = 100.0f * static_cast<float>(m_from.percent);
    return ForEachStep(step, [&](float x, float y, std::int64_t k) {
        const float travelled = static_cast<float>(k) * step;
        const int percent =
            static_cast<int>((startPercent + travelled * static_cast<float>(dp)) / 100.0f);
        stamp(Dab{x, y, tip.WidthAt(percent), tip.HeightAt(percent)});
    });
}

}  // namespace tv
