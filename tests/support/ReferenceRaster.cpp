/*
 * Computes expected pixel values in double precision. The ellipse functions turn a rectangle into
 * a centre and radii and test points against the ellipse's equation, or integrate its area within
 * a pixel. The colour functions take straight pixels, weight each colour by its alpha, add, and
 * divide by the resulting alpha. Nothing is rounded, so the tolerance is left to whoever compares.
 */
#include "support/ReferenceRaster.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// Sub-columns per pixel for boundary pixels. The chord length is smooth apart from kinks and
// square-root ends, so the midpoint rule's error stays far below 1/255.
constexpr int kSubColumns = 2048;

struct Ellipse {
    double cx;
    double cy;
    double rx;
    double ry;
};

Ellipse Inscribed(double x, double y, double w, double h) {
    return Ellipse{x + w / 2, y + h / 2, w / 2, h / 2};
}

// Below 1 inside the ellipse, 1 on the rim, above 1 outside. It divides by the radii, so callers
// turn away empty rectangles first.
double Normalized(const Ellipse& e, double px, double py) {
    const double u = (px - e.cx) / e.rx;
    const double v = (py - e.cy) / e.ry;
    return u * u + v * v;
}

// The nearest point of [low, high] to value.
double Nearest(double value, double low, double high) { return std::clamp(value, low, high); }

}  // namespace

double ReferenceEllipseCoverage(double x, double y, double w, double h, int i, int j) {
    if (w <= 0 || h <= 0) {
        return 0;
    }
    const Ellipse e = Inscribed(x, y, w, h);
    // The corners and the nearest point settle most pixels without the integral; only those the
    // rim may cross go on to it.
    const bool cornersInside = Normalized(e, i, j) <= 1 && Normalized(e, i + 1, j) <= 1 &&
                               Normalized(e, i, j + 1) <= 1 && Normalized(e, i + 1, j + 1) <= 1;
    if (cornersInside) {
        return 1;  // the ellipse is convex
    }
    if (Normalized(e, Nearest(e.cx, i, i + 1), Nearest(e.cy, j, j + 1)) > 1) {
        return 0;  // even the pixel's point nearest the centre is outside
    }
    // For the rectangle (0, 0, 2, 2) the centre is (1, 1) and both radii are 1, so pixel (0, 0)
    // holds a quarter of the circle and the sum comes to about pi / 4 = 0.785.
    double area = 0;
    for (int k = 0; k < kSubColumns; ++k) {
        const double px = i + (k + 0.5) / kSubColumns;
        const double u = (px - e.cx) / e.rx;
        // This column misses the ellipse, and beyond the rim the square root below would be of a
        // negative number.
        if (u * u >= 1) {
            continue;
        }
        const double half = e.ry * std::sqrt(1 - u * u);
        const double top = std::max(e.cy - half, static_cast<double>(j));
        const double bottom = std::min(e.cy + half, j + 1.0);
        // A chord wholly above or below the pixel gives bottom < top and must count as nothing,
        // not as negative area.
        area += std::max(0.0, bottom - top);
    }
    // Each sub-column is 1 / kSubColumns wide, so the mean chord length is the area.
    return area / kSubColumns;
}

bool ReferenceCentreInEllipse(double x, double y, double w, double h, int i, int j) {
    if (w <= 0 || h <= 0) {
        return false;
    }
    return Normalized(Inscribed(x, y, w, h), i + 0.5, j + 0.5) <= 1;
}

ReferencePixel ReferenceFromColor(Color straight) {
    return ReferencePixel{
        static_cast<double>(AlphaOf(straight)), static_cast<double>(RedOf(straight)),
        static_cast<double>(GreenOf(straight)), static_cast<double>(BlueOf(straight))};
}

// A premultiplied colour is divided by its alpha: a stored red of 64 at alpha 128 becomes 64 * 255
// / 128 = 127.5. Alpha 0 has no colour to recover and gives black.
ReferencePixel ReferenceFromStored(std::uint32_t pixel, PixelFormat format) {
    ReferencePixel result = ReferenceFromColor(pixel);
    if (format == PixelFormat::PremultipliedArgb) {
        const double alpha = result.alpha;
        const double scale = alpha > 0 ? 255 / alpha : 0;
        result.red *= scale;
        result.green *= scale;
        result.blue *= scale;
    }
    return result;
}

ReferencePixel ReferenceOver(const ReferencePixel& destination, const ReferencePixel& source,
                             double coverage) {
    // Opaque red 200 at coverage 0.5 over opaque red 100 has s = 0.5 and d = 1: alpha is 0.5 + 0.5
    // = 1 and red is (100 + 50) / 1 = 150.
    const double s = source.alpha / 255 * coverage;
    const double d = destination.alpha / 255;
    const double alpha = s + d * (1 - s);
    ReferencePixel result;
    result.alpha = alpha * 255;
    // Both pixels add nothing here, and the division below would be 0 / 0; the result stays all
    // zero.
    if (alpha <= 0) {
        return result;
    }
    result.red = (source.red * s + destination.red * d * (1 - s)) / alpha;
    result.green = (source.green * s + destination.green * d * (1 - s)) / alpha;
    result.blue = (source.blue * s + destination.blue * d * (1 - s)) / alpha;
    return result;
}

ReferencePixel ReferenceCopy(const ReferencePixel& destination, const ReferencePixel& source,
                             double coverage) {
    // Unlike over, copying also carries transparency across: a transparent source at coverage 0.5
    // on an opaque pixel halves its alpha to 127.5 and keeps its colour, where over would change
    // nothing.
    const double sourceAlpha = source.alpha * coverage;
    const double destinationAlpha = destination.alpha * (1 - coverage);
    ReferencePixel result;
    result.alpha = sourceAlpha + destinationAlpha;
    if (result.alpha <= 0) {
        return result;
    }
    result.red = (source.red * sourceAlpha + destination.red * destinationAlpha) / result.alpha;
    result.green =
        (source.green * sourceAlpha + destination.green * destinationAlpha) / result.alpha;
    result.blue = (source.blue * sourceAlpha + destination.blue * destinationAlpha) / result.alpha;
    return result;
}

ReferencePixel ReferenceBilinear(const ReferencePixel& topLeft, const ReferencePixel& topRight,
                                 const ReferencePixel& bottomLeft,
                                 const ReferencePixel& bottomRight, double fx, double fy) {
    // The weights add up to 1, in the order of the pointers below: fx = 0.25 and fy = 0.5 give
    // 0.375, 0.125, 0.375 and 0.125.
    const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    const ReferencePixel* pixels[4] = {&topLeft, &topRight, &bottomLeft, &bottomRight};
    ReferencePixel result;
    for (int k = 0; k < 4; ++k) {
        // Weighting by alpha keeps a transparent neighbour's colour out. Halfway between opaque
        // red 200 and a transparent pixel the alpha is 127.5 and the red still 200.
        const double a = pixels[k]->alpha * weights[k];
        result.alpha += a;
        result.red += pixels[k]->red * a;
        result.green += pixels[k]->green * a;
        result.blue += pixels[k]->blue * a;
    }
    // The colour sums are divided by the summed alpha to make them straight again; four
    // transparent pixels stay all zero.
    if (result.alpha > 0) {
        result.red /= result.alpha;
        result.green /= result.alpha;
        result.blue /= result.alpha;
    }
    return result;
}

}  // namespace tv
