#pragma once

#include <algorithm>
#include <cstdint>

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

// The page points a walk visits, bounds included; the default holds every point a sample can
// give, so the whole segment is walked.
struct WalkWindow {
    static constexpr std::int64_t kUnbounded = std::int64_t{1} << 40;

    std::int64_t left = -kUnbounded;
    std::int64_t top = -kUnbounded;
    std::int64_t right = kUnbounded;
    std::int64_t bottom = kUnbounded;
};

// The steps k of a walk, first..last; empty when first exceeds last.
struct StepRange {
    std::int64_t first = 1;
    std::int64_t last = 0;

    bool IsEmpty() const { return first > last; }
    std::int64_t Count() const { return IsEmpty() ? 0 : last - first + 1; }
};

// One segment between two pen samples walked along its major axis: a Bresenham walk whose
// minor coordinate moves in steps of the walk's spacing. The start point is not visited (the
// previous segment or the stroke's first dab holds it). Both the stroke painter (spaced by the
// tip) and the label painter (a pixel apart) walk this way.
//
// With s steps per pixel, step k (from 1 to s dx) lies at major coordinate x0 + k / s; the minor
// coordinate has moved n(k - 1) times by 1 / s, where err gains dy at every step and loses dx
// whenever 2 err >= dx. That keeps -dx <= 2 err < dx, so n(j) = floor((2 j dy + dx) / (2 dx)):
// any step is found without walking to it, and a walk can start where its window begins. Ends
// anywhere in int give differences up to 2^32 and counts up to 2^33, so all of it is 64-bit.
class SegmentWalk {
public:
    SegmentWalk(WalkEnd from, WalkEnd to);

    // The percent of the end with the larger coordinate along the walk: it sets the opacity of
    // every dab of the segment.
    int EndPercent() const { return m_to.percent; }
    bool HasDabs() const { return m_dx != 0; }
    // Whether every dab has the same percent: the pressure changes too little for the length.
    bool HasSteadyPressure() const { return m_dp == 0; }

    // The steps whose point lies in the window. The major coordinate grows and the minor one
    // moves one way only, so they are one run of steps.
    StepRange StepsWithin(int stepsPerPixel, const WalkWindow& window) const;

    // The point of step k in page coordinates, and the dab stamped there with the pressure
    // running linearly from start to end in percent steps of dp per pixel, truncated.
    void PointAt(int stepsPerPixel, std::int64_t k, float* x, float* y) const;
    Dab DabAt(const TipState& tip, std::int64_t k) const;

    // Calls visit(x, y, k) at every step of the range, in page coordinates; returns the number
    // of steps.
    template <typename VisitFn>
    std::int64_t ForEachStep(int stepsPerPixel, StepRange steps, VisitFn&& visit) const;

    // Calls stamp(const Dab&) for every dab whose centre lies in the window (all of them by
    // default), spaced by the tip.
    template <typename StampFn>
    std::int64_t ForEachDab(const TipState& tip, StampFn&& stamp,
                            const WalkWindow& window = WalkWindow{}) const;

    // The last step from k to steps.last whose key equals key(k), for a key that moves one way
    // only along the walk (so equal keys form one run); about 2 log2 of the run's length probes.
    template <typename KeyFn>
    static std::int64_t EndOfRun(StepRange steps, std::int64_t k, KeyFn&& key);

private:
    // The first step in [low, high] where a predicate that turns from false to true once holds;
    // high + 1 when it never does.
    template <typename Predicate>
    static std::int64_t FirstStepWhere(std::int64_t low, std::int64_t high, Predicate&& holds);

    // How often the minor coordinate has moved after j steps, and the error left then.
    struct MinorState {
        std::int64_t moves = 0;
        std::int64_t err = 0;
    };
    MinorState MinorAfter(std::int64_t steps) const;
    // The minor coordinate of step k times the steps per pixel, exact.
    std::int64_t ScaledMinorAt(int stepsPerPixel, std::int64_t k) const;
    void ToPage(double major, double minor, float* x, float* y) const;
    int PercentAt(int stepsPerPixel, std::int64_t k) const;

    WalkEnd m_from;
    WalkEnd m_to;
    bool m_steep;
    std::int64_t m_dx = 0;
    std::int64_t m_dy = 0;
    int m_minorSign = 1;
    int m_dp = 0;
};

template <typename Predicate>
std::int64_t SegmentWalk::FirstStepWhere(std::int64_t low, std::int64_t high, Predicate&& holds) {
    while (low <= high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (holds(middle)) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

template <typename KeyFn>
std::int64_t SegmentWalk::EndOfRun(StepRange steps, std::int64_t k, KeyFn&& key) {
    const auto runKey = key(k);
    std::int64_t known = k;
    for (std::int64_t stride = 1; known < steps.last; stride *= 2) {
        const std::int64_t probe = std::min(steps.last, known + stride);
        if (!(key(probe) == runKey)) {
            return FirstStepWhere(known + 1, probe,
                                  [&](std::int64_t j) { return !(key(j) == runKey); }) -
                   1;
        }
        known = probe;
    }
    return known;
}

template <typename VisitFn>
std::int64_t SegmentWalk::ForEachStep(int stepsPerPixel, StepRange steps, VisitFn&& visit) const {
    if (steps.IsEmpty()) {
        return 0;
    }
    // One closed-form start, then the walk itself: the same integer steps the formula counts.
    MinorState minor = MinorAfter(steps.first - 1);
    const double perPixel = stepsPerPixel;
    for (std::int64_t k = steps.first; k <= steps.last; ++k) {
        float x = 0;
        float y = 0;
        ToPage(static_cast<double>(m_from.x) + static_cast<double>(k) / perPixel,
               static_cast<double>(m_from.y) +
                   static_cast<double>(m_minorSign * minor.moves) / perPixel,
               &x, &y);
        visit(x, y, k);
        minor.err += m_dy;
        if (2 * minor.err >= m_dx) {
            ++minor.moves;
            minor.err -= m_dx;
        }
    }
    return steps.Count();
}

template <typename StampFn>
std::int64_t SegmentWalk::ForEachDab(const TipState& tip, StampFn&& stamp,
                                     const WalkWindow& window) const {
    const int perPixel = tip.StepsPerPixel();
    return ForEachStep(perPixel, StepsWithin(perPixel, window),
                       [&](float x, float y, std::int64_t k) {
                           const int percent = PercentAt(perPixel, k);
                           stamp(Dab{x, y, tip.WidthAt(percent), tip.HeightAt(percent)});
                       });
}

}  // namespace tv
