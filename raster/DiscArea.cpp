#include "raster/DiscArea.h"

#include <cmath>

namespace tv {

using namespace disc_area;

namespace {

// The polynomial of kTail in Estrin's order, which the SIMD kernels follow step by step.
double AsinTail(double z) {
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double z8 = z4 * z4;
    const double a = kTail[10] + kTail[9] * z;
    const double b = kTail[8] + kTail[7] * z;
    const double c = kTail[6] + kTail[5] * z;
    const double d = kTail[4] + kTail[3] * z;
    const double e = kTail[2] + kTail[1] * z;
    const double ab = a + b * z2;
    const double cd = c + d * z2;
    const double ef = e + kTail[0] * z2;
    return (ab + cd * z4) + ef * z8;
}

}  // namespace

double HalfDiscAreaLeftOf(double u) {
    const double magnitude = std::fabs(u);
    // (1 - u)(1 + u) rather than 1 - u * u keeps the chord accurate near the rim.
    const double chord = std::sqrt((1 - u) * (1 + u));
    const double reduced = (1 - magnitude) * 0.5;
    const bool reduce = magnitude > kReduceAbove;
    const double z = reduce ? reduced : magnitude * magnitude;
    const double t = reduce ? std::sqrt(reduced) : magnitude;
    const double p = t + (t * z) * AsinTail(z);
    const double asinMagnitude = reduce ? kHalfPi - 2 * p : p;
    const double asinU = std::copysign(asinMagnitude, u);
    return 0.5 * (u * chord + asinU) + kQuarterPi;
}

}  // namespace tv
