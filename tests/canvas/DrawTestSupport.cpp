/*
 * Makes surfaces, fills them with random pixels and reads them back as flat row-by-row vectors for
 * comparison. RandomImage rests on MakeSurface and FillRandomly, which takes each pixel from
 * RandomPixel in the surface's own format.
 */
#include "DrawTestSupport.h"

#include <gtest/gtest.h>

#include "raster/Color.h"

namespace tv {

std::vector<ReferencePixel> ReferencePixels(const Surface& surface) {
    std::vector<ReferencePixel> pixels;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            pixels.push_back(ReferenceFromStored(surface.ScanLine(y)[x], surface.Format()));
        }
    }
    return pixels;
}

std::vector<std::uint32_t> Bytes(const Surface& surface) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < surface.Height(); ++y) {
        // Copies Width() pixels from each row's own start, so pixel (x, y) lands at y * Width() +
        // x.
        pixels.insert(pixels.end(), surface.ScanLine(y), surface.ScanLine(y) + surface.Width());
    }
    return pixels;
}

std::uint32_t RandomPixel(std::mt19937& random, PixelFormat format) {
    // Kinds 0 and 1 of 8 force transparent and opaque pixels, which plain random alpha would
    // rarely give. Both values are drawn whatever the kind, so each pixel uses up two.
    const int kind = static_cast<int>(random() % 8);
    const Color straight = static_cast<Color>(random());
    const Color color = kind == 0 ? 0 : kind == 1 ? (straight | 0xFF000000u) : straight;
    return format == PixelFormat::PremultipliedArgb ? Premultiply(color) : color;
}

void FillRandomly(Surface& surface, std::mt19937& random) {
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            surface.ScanLine(y)[x] = RandomPixel(random, surface.Format());
        }
    }
}

std::unique_ptr<Surface> MakeSurface(int width, int height, PixelFormat format) {
    auto surface = Surface::Create(width, height, format);
    EXPECT_NE(surface, nullptr);
    return surface;
}

std::unique_ptr<Surface> RandomImage(int width, int height, PixelFormat format, unsigned seed) {
    auto image = MakeSurface(width, height, format);
    std::mt19937 random(seed);
    FillRandomly(*image, random);
    return image;
}

}  // namespace tv
