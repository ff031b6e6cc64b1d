#pragma once

#include <cstdint>

#include "raster/Surface.h"

namespace tv {

// Copies n pixels from one format into another, converting with the rounding of Color.h.
void ConvertRow(std::uint32_t* destination, PixelFormat destinationFormat,
                const std::uint32_t* source, PixelFormat sourceFormat, int n);

}  // namespace tv
