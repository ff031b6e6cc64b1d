#pragma once

#include <numbers>

namespace tv {

// The area of the upper half of the unit disc left of the vertical line s = u: the integral of
// sqrt(1 - s^2) from -1 to u, for u in [-1, 1], running from 0 to pi / 2. Exact anti-aliased
// ellipse coverage is built from it. It equals (u sqrt(1 - u^2) + asin(u)) / 2 + pi / 4 within
// 4e-15, and is several times cheaper than the library asin.
//
// The SIMD kernels evaluate the same steps in the same order (see DiscAreaSteps below), so all
// versions agree bit for bit.
double HalfDiscAreaLeftOf(double u);

namespace disc_area {

// (asin(sqrt(z)) - sqrt(z)) / z^1.5 on z in [0, 0.25] is a Chebyshev fit of degree 10 in z with
// a maximum error of 4e-15; multiplied by t^3 <= 1/8 it leaves asin within 1e-15. kTail[i] is the
// coefficient of z^(10 - i).
inline constexpr double kTail[11] = {
    0.027871289137110144687, -0.0068220439806712631357, 0.015445133336819307521,
    0.010289641123624901434, 0.014140941807431191359,   0.017337192543712075605,
    0.022373010066676287235, 0.030381917485400309022,   0.044642857578717756276,
    0.074999999997263017056, 0.16666666666666949676,
};
inline constexpr double kHalfPi = std::numbers::pi / 2;
inline constexpr double kQuarterPi = std::numbers::pi / 4;

// Above this |u| the asin argument is reduced with asin(t) = pi/2 - 2 asin(sqrt((1 - t) / 2)),
// which keeps the polynomial on [0, 0.5], away from the square-root singularity at 1.
inline constexpr double kReduceAbove = 0.5;

// Minimum and maximum as the SIMD instructions define them (the second operand on ties), so the
// plain and SIMD versions agree to the bit.
inline double Min(double a, double b) { return a < b ? a : b; }
inline double Max(double a, double b) { return a > b ? a : b; }

}  // namespace disc_area

// A horizontal line t = v through the unit disc, with what DiscAreaUpTo needs of it.
struct DiscChordLine {
    double v = 0;
    double halfChord = 0;    // w = sqrt(1 - v^2)
    double areaAtRight = 0;  // S(w), S being HalfDiscAreaLeftOf
    double areaAtLeft = 0;   // S(-w) = pi/2 - S(w)
    double capFactor = 0;    // 2 when v > 0, else 0
};

// F(u, v): the area of the unit disc where s <= u and t <= v, given areaU = S(u). It is the
// integral from -1 to u of the length of {t <= v} within the disc's chord at s. Inside the line's
// chord (|s| < w) that length is v + sqrt(1 - s^2), integrated from -w to u clamped to [-w, w];
// since S is increasing, S of the clamped u is S(u) clamped to [S(-w), S(w)]. Outside the chord
// the disc lies wholly on one side of t = v: past the centre line (v > 0) it counts with its full
// length 2 sqrt(1 - s^2), which adds 2 (S(min(u, -w)) + S(max(u, w)) - S(w)). Only minima,
// maxima, products and sums remain, with no branch.
inline double DiscAreaUpTo(double u, double areaU, const DiscChordLine& line) {
    using disc_area::Max;
    using disc_area::Min;
    const double w = line.halfChord;
    const double clamped = Min(Max(u, -w), w);
    const double clampedArea = Min(Max(areaU, line.areaAtLeft), line.areaAtRight);
    const double caps =
        (Min(areaU, line.areaAtLeft) + Max(areaU, line.areaAtRight)) - line.areaAtRight;
    return (line.v * (clamped + w) + (clampedArea - line.areaAtLeft)) + line.capFactor * caps;
}

}  // namespace tv
