#include "ExactCoverage.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// Midpoint strips across the pixel. Within a strip the ellipse is a vertical chord, clipped to the
// pixel exactly, so only the chord's change across a strip is neglected: at 4096 strips the error
// stays below a hundredth of an alpha level even where the chord meets the ellipse's tangent.
constexpr int kStrips = 4096;

}  // namespace

ExactCoverage::ExactCoverage(double centreX, double centreY, double radiusX, double radiusY)
    : m_centreX(centreX), m_centreY(centreY), m_radiusX(radiusX), m_radiusY(radiusY) {}

double ExactCoverage::Of(int pixelX, int pixelY) const {
    if (m_radiusX <= 0 || m_radiusY <= 0) {
        return 0;
    }
    const double top = pixelY;
    const double bottom = pixelY + 1.0;
    double sum = 0;
    for (int strip = 0; strip < kStrips; ++strip) {
        const double x = pixelX + (strip + 0.5) / kStrips;
        const double u = (x - m_centreX) / m_radiusX;
        if (u * u >= 1) {
            continue;
        }
        const double half = m_radiusY * std::sqrt(1 - u * u);
        const double low = std::max(top, m_centreY - half);
        const double high = std::min(bottom, m_centreY + half);
        sum += std::max(0.0, high - low);
    }
    return sum / kStrips;
}

}  // namespace tv
