#pragma once

#include <cstdint>

#include "raster/BlendKernels.h"
#include "raster/DrawAgent.h"
#include "raster/Surface.h"

namespace tv {

// Composites n source pixels 1:1 onto n destination pixels, any format onto any format.
// Source-copy stores the source converted into the destination's format; source-over is the
// Porter-Duff over operator, through the kernels when both sides are premultiplied and exactly
// per pixel otherwise.
void CompositeRow(std::uint32_t* destination, PixelFormat destinationFormat,
                  const std::uint32_t* source, PixelFormat sourceFormat, int n,
                  CompositingMode mode, const BlendKernels& kernels);

}  // namespace tv
