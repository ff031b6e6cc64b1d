#pragma once

#include <cstdlib>
#include <utility>

#include "canvas/SegmentWalk.h"
#include "canvas/TipState.h"

namespace tv {

// The segment walk written the plain way, step after step from the start in float, the walk the
// engine once used. It is exact while coordinates stay well inside float's 24 bits and it visits
// every step whether or not a dab there can reach the page, so the tests keep it, for segments
// of a few thousand pixels, as the reference the engine's walk must give the same dabs and bytes
// as.
class EveryStepWalk {
public:
    EveryStepWalk(WalkEnd from, WalkEnd to)
        : m_from(from), m_to(to), m_steep(std::abs(to.y - from.y) > std::abs(to.x - from.x)) {
        if (m_steep) {
            std::swap(m_from.x, m_from.y);
            std::swap(m_to.x, m_to.y);
        }
        if (m_from.x > m_to.x) {
            std::swap(m_from, m_to);
        }
    }

    int EndPercent() const { return m_to.percent; }
    bool HasDabs() const { return m_from.x != m_to.x; }

    template <typename StampFn>
    int ForEachDab(const TipState& tip, StampFn&& stamp) const {
        if (!HasDabs()) {
            return 0;
        }
        const float step = tip.Spacing();
        const int dp = (m_to.percent - m_from.percent) * 100 / (m_to.x - m_from.x);
        const float startPercent = 100.0f * static_cast<float>(m_from.percent);
        const int dx = m_to.x - m_from.x;
        const int dy = std::abs(m_to.y - m_from.y);
        const float minorStep = m_from.y < m_to.y ? step : -step;
        float minor = static_cast<float>(m_from.y);
        int err = 0;
        int count = 0;
        for (int k = 1;; ++k) {
            const float major = static_cast<float>(m_from.x) + static_cast<float>(k) * step;
            if (major > static_cast<float>(m_to.x)) {
                break;
            }
            const float travelled = static_cast<float>(k) * step;
            const int percent =
                static_cast<int>((startPercent + travelled * static_cast<float>(dp)) / 100.0f);
            const float width = tip.WidthAt(percent);
            const float height = tip.HeightAt(percent);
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

private:
    WalkEnd m_from;
    WalkEnd m_to;
    bool m_steep;
};

}  // namespace tv
