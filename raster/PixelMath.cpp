/*
 * Composites single pixels in doubles: the stored pixel is widened to premultiplied channels,
 * mixed with the source by weight, and rounded back into its format only at the end.
 */
#include "raster/PixelMath.h"

namespace tv {

namespace {

std::uint32_t RoundChannel(double value) {
    // The negated test also sends NaN to 0, which the cast below could not convert.
    if (!(value > 0)) {
        return 0;
    }
    return value >= 255 ? 255 : static_cast<std::uint32_t>(value + 0.5);
}

}  // namespace

ExactPixel ExactFromStraight(Color straight) {
    const double alpha = AlphaOf(straight);
    return ExactPixel{{BlueOf(straight) * alpha / 255, GreenOf(straight) * alpha / 255,
                       RedOf(straight) * alpha / 255, alpha}};
}

ExactPixel ExactFromPixel(std::uint32_t pixel, PixelFormat format) {
    if (format == PixelFormat::Argb) {
        return ExactFromStraight(pixel);
    }
    return ExactPixel{{static_cast<double>(BlueOf(pixel)), static_cast<double>(GreenOf(pixel)),
                       static_cast<double>(RedOf(pixel)), static_cast<double>(AlphaOf(pixel))}};
}

std::uint32_t PixelFromExact(const ExactPixel& exact, PixelFormat format) {
    const double alpha = exact.channel[3];
    const std::uint32_t storedAlpha = RoundChannel(alpha);
    const bool straight = format == PixelFormat::Argb;
    // Leaves before the division by alpha below; an alpha of 0.4, for one, is stored as 0.
    if (straight && storedAlpha == 0) {
        return 0;
    }
    std::uint32_t pixel = storedAlpha << 24;
    for (int c = 0; c < 3; ++c) {
        // Divides by the unrounded alpha, so rounding happens once: channel 50 at alpha 100 gives
        // 127.5, stored as 128.
        const double value = straight ? exact.channel[c] * 255 / alpha : exact.channel[c];
        pixel |= RoundChannel(value) << (8 * c);
    }
    return pixel;
}

std::uint32_t CompositeExact(std::uint32_t destination, PixelFormat format,
                             const ExactPixel& source, double coverage, CompositingMode mode) {
    const ExactPixel under = ExactFromPixel(destination, format);
    // At coverage 0.5 an opaque source keeps half the destination in both modes; a source of alpha
    // 0 keeps all of it in source-over but still half in source-copy.
    const double keep =
        mode == CompositingMode::SourceOver ? 1 - coverage * source.channel[3] / 255 : 1 - coverage;
    ExactPixel result;
    for (int c = 0; c < 4; ++c) {
        result.channel[c] = source.channel[c] * coverage + under.channel[c] * keep;
    }
    return PixelFromExact(result, format);
}

}  // namespace tv
