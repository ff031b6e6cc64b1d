#pragma once

#include <cstdint>

#include "raster/Color.h"
#include "raster/Surface.h"

namespace tv {

// Slow, plainly correct pixel results for checking the raster core: numerical integration in
// double precision and the compositing formulas written out in straight colour.

// The fraction of the area of pixel [i, i+1) x [j, j+1) inside the ellipse inscribed in the
// rectangle (x, y, w, h): for boundary pixels the integral over the pixel's width of the length
// of the ellipse's vertical chord cut to the pixel's rows, by the midpoint rule on fine
// sub-columns.
double ReferenceEllipseCoverage(double x, double y, double w, double h, int i, int j);

// Whether the centre of pixel (i, j) lies in that ellipse (on the rim counts as inside).
bool ReferenceCentreInEllipse(double x, double y, double w, double h, int i, int j);

// A pixel as exact straight values in 0..255.
struct ReferencePixel {
    double alpha = 0;
    double red = 0;
    double green = 0;
    double blue = 0;
};

ReferencePixel ReferenceFromColor(Color straight);
ReferencePixel ReferenceFromStored(std::uint32_t pixel, PixelFormat format);

// The Porter-Duff over operator for a straight source covering the fraction coverage: with
// s = source alpha / 255 * coverage and d = destination alpha / 255, the result alpha is
// s + d (1 - s) and result colour * result alpha = colour s + destination colour d (1 - s).
ReferencePixel ReferenceOver(const ReferencePixel& destination, const ReferencePixel& source,
                             double coverage);

// Source-copy covering the fraction coverage: the source where covered, the destination
// elsewhere, mixed on premultiplied values.
ReferencePixel ReferenceCopy(const ReferencePixel& destination, const ReferencePixel& source,
                             double coverage);

// Bilinear mix of four straight pixels, done on premultiplied values: fx towards the right,
// fy towards the bottom.
ReferencePixel ReferenceBilinear(const ReferencePixel& topLeft, const ReferencePixel& topRight,
                                 const ReferencePixel& bottomLeft,
                                 const ReferencePixel& bottomRight, double fx, double fy);

}  // namespace tv
