#include "raster/Color.h"

#include <array>
#include <cstdint>

namespace tv {

namespace {

// round(value * alpha / 255) for value, alpha in 0..255, exact for every pair.
int MultiplyRounded(int value, int alpha) {
    const int product = value * alpha + 128;
    return (product + (product >> 8)) >> 8;
}

// round(value * 255 / alpha), capped at 255.
constexpr int DivideRounded(int value, int alpha) {
    const int quotient = (value * 255 + alpha / 2) / alpha;
    return quotient > 255 ? 255 : quotient;
}

// DivideRounded for every alpha 1..255 (row) and value 0..255 (column), worked out while
// compiling: one lookup per channel measured faster than three divisions or three multiplications
// by a reciprocal.
constexpr std::array<std::uint8_t, 256 * 256> MakeStraightTable() {
    std::array<std::uint8_t, 256 * 256> table{};
    for (int alpha = 1; alpha < 256; ++alpha) {
        for (int value = 0; value < 256; ++value) {
            table[alpha * 256 + value] = static_cast<std::uint8_t>(DivideRounded(value, alpha));
        }
    }
    return table;
}

constexpr std::array<std::uint8_t, 256 * 256> kStraightTable = MakeStraightTable();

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
    const std::uint8_t* straight = kStraightTable.data() + alpha * 256;
    return MakeColor(alpha, straight[RedOf(premultiplied)], straight[GreenOf(premultiplied)],
                     straight[BlueOf(premultiplied)]);
}

}  // namespace tv
