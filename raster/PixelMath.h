#pragma once

#include <cstdint>

#include "raster/DrawAgent.h"
#include "raster/Surface.h"

namespace tv {

// A pixel held exactly: premultiplied channels in 0..255 as doubles, in byte order (blue, green,
// red, alpha). The paths that are not speed-critical (straight targets, source-copy with partial
// coverage, scaled draws between formats) composite through it, so their only error is the
// final rounding.
struct ExactPixel {
    double channel[4];
};

ExactPixel ExactFromStraight(Color straight);
ExactPixel ExactFromPixel(std::uint32_t pixel, PixelFormat format);

// Rounds to the nearest stored value of the format. A straight pixel whose alpha rounds to 0
// becomes 0.
std::uint32_t PixelFromExact(const ExactPixel& exact, PixelFormat format);

// The source composited onto a stored destination pixel, covering the fraction coverage of it:
// source-over is source * coverage + destination * (1 - coverage * source alpha / 255);
// source-copy is source * coverage + destination * (1 - coverage).
std::uint32_t CompositeExact(std::uint32_t destination, PixelFormat format,
                             const ExactPixel& source, double coverage, CompositingMode mode);

}  // namespace tv
