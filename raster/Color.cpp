#include "raster/Color.h"

namespace tv {

namespace {

// round(value * alpha / 255) for value, alpha in 0..255, exact for every pair.
int MultiplyRounded(int value, int alpha) {
    const int product = value * alpha + 128;
    return (product + (product >> 8)) >> 8;
}

// round(value * 255 / alpha), capped at 255.
int DivideRounded(int value, int alpha) {
    const int quotient = (value * 255 + alpha / 2) / alpha;
    return quotient > 255 ? 255 : quotient;
}

}  // namespace

Color Premultiply(Color straight) {
    const int alpha = AlphaOf(straight);
    if (alpha == 255) {
        return straight;
    }
    return MakeColor(alpha, MultiplyRounded(RedOf(straight), alpha),
                     MultiplyRounded(GreenOf(straight), alpha),
                     MultiplyRounded(BlueOf(straight), alpha));
}

Color Unpremultiply(Color premultiplied) {
    const int alpha = AlphaOf(premultiplied);
    if (alpha == 255) {
        return premultiplied;
    }
    if (alpha == 0) {
        return 0;
    }
    return MakeColor(alpha, DivideRounded(RedOf(premultiplied), alpha),
                     DivideRounded(GreenOf(premultiplied), alpha),
                     DivideRounded(BlueOf(premultiplied), alpha));
}

}  // namespace tv
