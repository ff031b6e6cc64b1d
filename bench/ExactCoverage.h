#pragma once

namespace tv {

// The fraction of a pixel's area inside an ellipse, by slow numerical integration in double: the
// yardstick the libraries' anti-aliasing is scored against. Pixel (i, j) is the unit square
// [i, i + 1) x [j, j + 1).
class ExactCoverage {
public:
    ExactCoverage(double centreX, double centreY, double radiusX, double radiusY);

    double Of(int pixelX, int pixelY) const;

private:
    double m_centreX;
    double m_centreY;
    double m_radiusX;
    double m_radiusY;
};

}  // namespace tv
