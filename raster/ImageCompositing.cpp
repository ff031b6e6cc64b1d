/*
 * Sends a row of pixels down one of three routes: plain conversion for source-copy, the blend
 * kernel when both rows are premultiplied, and exact per-pixel arithmetic for source-over between
 * the remaining format pairs.
 */
#include "raster/ImageCompositing.h"

#include "raster/PixelConversion.h"
#include "raster/PixelMath.h"

namespace tv {

void CompositeRow(std::uint32_t* destination, PixelFormat destinationFormat,
                  const std::uint32_t* source, PixelFormat sourceFormat, int n,
                  CompositingMode mode, const BlendKernels& kernels) {
    if (mode == CompositingMode::SourceCopy) {
        ConvertRow(destination, destinationFormat, source, sourceFormat, n);
        return;
    }
    if (destinationFormat == PixelFormat::PremultipliedArgb &&
        sourceFormat == PixelFormat::PremultipliedArgb) {
        kernels.imageOver(destination, source, n);
        return;
    }
    for (int i = 0; i < n; ++i) {
        // Source-over with alpha 0 leaves the destination as it is, so the trip through doubles is
        // saved.
        if (AlphaOf(source[i]) == 0) {
            continue;
        }
        destination[i] = CompositeExact(destination[i], destinationFormat,
                                        ExactFromPixel(source[i], sourceFormat), 1.0, mode);
    }
}

}  // namespace tv
