/*
 * Copies a row unchanged between equal formats and otherwise converts it pixel by pixel, the
 * destination format choosing the direction.
 */
#include "raster/PixelConversion.h"

#include <cstring>

namespace tv {

void ConvertRow(std::uint32_t* destination, PixelFormat destinationFormat,
                const std::uint32_t* source, PixelFormat sourceFormat, int n) {
    if (destinationFormat == sourceFormat) {
        // memmove allows the rows to overlap; n must not be negative, as the cast would make it
        // huge.
        std::memmove(destination, source, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
    } else if (destinationFormat == PixelFormat::Argb) {
        for (int i = 0; i < n; ++i) {
            destination[i] = Unpremultiply(source[i]);
        }
    } else {
        for (int i = 0; i < n; ++i) {
            destination[i] = Premultiply(source[i]);
        }
    }
}

}  // namespace tv
