/*
 * Turns a segment into numbered steps whose position, pressure and dab size follow from the step
 * number alone. The constructor first normalises the segment: the longer axis becomes x and the
 * walk runs towards larger x. StepsWithin then cuts the steps to a window, MinorAfter gives the
 * sideways moves, and ToPage undoes the axis swap for the caller.
 */
#include "canvas/SegmentWalk.h"

#include <algorithm>
#include <utility>

namespace tv {

SegmentWalk::SegmentWalk(WalkEnd from, WalkEnd to) : m_from(from), m_to(to) {
    // Widening before subtracting matters, since two ints can lie further apart than an int can
    // hold.
    const std::int64_t spanX = std::int64_t{to.x} - from.x;
    const std::int64_t spanY = std::int64_t{to.y} - from.y;
    m_steep = std::max(spanY, -spanY) > std::max(spanX, -spanX);
    if (m_steep) {
        std::swap(m_from.x, m_from.y);
        std::swap(m_to.x, m_to.y);
    }
    // Whole ends are swapped, percents included, so EndPercent can belong to the sample the pen
    // left rather than the one it reached.
    if (m_from.x > m_to.x) {
        std::swap(m_from, m_to);
    }
    m_dx = std::int64_t{m_to.x} - m_from.x;
    m_dy = std::int64_t{m_to.y} - m_from.y;
    m_minorSign = m_dy > 0 ? 1 : -1;
    m_dy = std::max(m_dy, -m_dy);
    // dp counts hundredths of a percent per pixel, cut toward zero: 20 to 50 percent over 40
    // pixels gives 3000 / 40 = 75. When both ends coincide it stays 0 and the division is skipped.
    if (m_dx != 0) {
        // Percents lie in 0..100, so this stays small whatever the length.
        m_dp = static_cast<int>(std::int64_t{m_to.percent - m_from.percent} * 100 / m_dx);
    }
}

// With steps = a dx + b and b dy = q dx + r, 2 steps dy + dx = 2 (a dy + q) dx + 2 r + dx, so
// n = a dy + q + (2 r >= dx) and err = r, less dx when the last move was made. Every product
// stays below 2^64.
SegmentWalk::MinorState SegmentWalk::MinorAfter(std::int64_t steps) const {
    // The divisions need dx above 0, so HasDabs must hold. StepsWithin returns an empty range
    // otherwise, and ForEachStep stops on one.
    const auto dx = static_cast<std::uint64_t>(m_dx);
    const auto dy = static_cast<std::uint64_t>(m_dy);
    const auto whole = static_cast<std::uint64_t>(steps) / dx;
    const auto rest = static_cast<std::uint64_t>(steps) % dx;
    const std::uint64_t product = rest * dy;
    const auto remainder = static_cast<std::int64_t>(product % dx);
    // With dx 5 and dy 3, one step leaves remainder 3; as 6 >= 5 a move is made, giving moves 1
    // and err 3 - 5 = -2.
    const bool moved = 2 * remainder >= m_dx;
    MinorState state;
    state.moves = static_cast<std::int64_t>(whole * dy + product / dx) + (moved ? 1 : 0);
    state.err = remainder - (moved ? m_dx : 0);
    return state;
}

std::int64_t SegmentWalk::ScaledMinorAt(int stepsPerPixel, std::int64_t k) const {
    return std::int64_t{m_from.y} * stepsPerPixel + m_minorSign * MinorAfter(k - 1).moves;
}

StepRange SegmentWalk::StepsWithin(int stepsPerPixel, const WalkWindow& window) const {
    if (!HasDabs()) {
        return StepRange{};
    }
    const std::int64_t majorLow = m_steep ? window.top : window.left;
    const std::int64_t majorHigh = m_steep ? window.bottom : window.right;
    const std::int64_t minorLow = (m_steep ? window.left : window.top) * stepsPerPixel;
    const std::int64_t minorHigh = (m_steep ? window.right : window.bottom) * stepsPerPixel;

    StepRange steps;
    // Step k lies at x0 + k / s, so with x0 10, s 2 and a low bound of 14 the first step is 8. It
    // is at least 1 because the start point is not visited.
    steps.first = std::max<std::int64_t>(1, (majorLow - m_from.x) * stepsPerPixel);
    steps.last = std::min(m_dx, majorHigh - m_from.x) * stepsPerPixel;
    if (steps.IsEmpty()) {
        return steps;
    }
    const auto minorAt = [&](std::int64_t k) { return ScaledMinorAt(stepsPerPixel, k); };
    if (m_minorSign > 0) {
        // The minor coordinate does not fall here, so a binary search finds where it enters the
        // window. If it never does, first becomes last + 1, and the second search keeps the range
        // empty.
        steps.first = FirstStepWhere(steps.first, steps.last,
                                     [&](std::int64_t k) { return minorAt(k) >= minorLow; });
        steps.last = FirstStepWhere(steps.first, steps.last,
                                    [&](std::int64_t k) { return minorAt(k) > minorHigh; }) -
                     1;
    } else {
        // Going the other way, the walk enters the window at its high edge and leaves it at the
        // low one.
        steps.first = FirstStepWhere(steps.first, steps.last,
                                     [&](std::int64_t k) { return minorAt(k) <= minorHigh; });
        steps.last = FirstStepWhere(steps.first, steps.last,
                                    [&](std::int64_t k) { return minorAt(k) < minorLow; }) -
                     1;
    }
    return steps;
}

void SegmentWalk::ToPage(double major, double minor, float* x, float* y) const {
    *x = static_cast<float>(m_steep ? minor : major);
    *y = static_cast<float>(m_steep ? major : minor);
}

void SegmentWalk::PointAt(int stepsPerPixel, std::int64_t k, float* x, float* y) const {
    const double perPixel = stepsPerPixel;
    ToPage(static_cast<double>(m_from.x) + static_cast<double>(k) / perPixel,
           static_cast<double>(ScaledMinorAt(stepsPerPixel, k)) / perPixel, x, y);
}

// trunc((100 P0 + k step dp) / 100); the distance travelled is exact in double, so far steps
// get the same percent as near ones.
int SegmentWalk::PercentAt(int stepsPerPixel, std::int64_t k) const {
    // From 20 percent with dp 75 and 2 steps per pixel, step 10 has travelled 5 pixels: (2000 +
    // 375) / 100 is cut to 23.
    const double travelled = static_cast<double>(k) / stepsPerPixel;
    return static_cast<int>((100.0 * m_from.percent + travelled * m_dp) / 100.0);
}

Dab SegmentWalk::DabAt(const TipState& tip, std::int64_t k) const {
    Dab dab;
    PointAt(tip.StepsPerPixel(), k, &dab.x, &dab.y);
    const int percent = PercentAt(tip.StepsPerPixel(), k);
    dab.width = tip.WidthAt(percent);
    dab.height = tip.HeightAt(percent);
    return dab;
}

}  // namespace tv
