#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "raster/Surface.h"
#include "support/ReferenceRaster.h"

namespace tv {

// The pixels as exact straight values, for building an expected picture on top of them.
std::vector<ReferencePixel> ReferencePixels(const Surface& surface);

// The stored pixels, row after row.
std::vector<std::uint32_t> Bytes(const Surface& surface);

// A random valid pixel of the format; now and then wholly transparent or opaque.
std::uint32_t RandomPixel(std::mt19937& random, PixelFormat format);
void FillRandomly(Surface& surface, std::mt19937& random);

// A surface of that size, failing the test when it cannot be made.
std::unique_ptr<Surface> MakeSurface(int width, int height, PixelFormat format);

// An image with every kind of pixel, in the given format.
std::unique_ptr<Surface> RandomImage(int width, int height, PixelFormat format, unsigned seed);

}  // namespace tv
