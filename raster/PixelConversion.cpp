#include "raster/PixelConversion.h"

#include <array>
#include <cstring>

namespace tv {

namespace {

// round(c * 255 / a) is floor((c * 255 + a / 2) / a); for a numerator n below 2^16 and a below
// 256, floor(n / a) equals (n * ceil(2^32 / a)) >> 32 exactly, since the error n / 2^32 stays
// below the smallest fractional distance 1 / a to the next integer.
constexpr std::array<std::uint64_t, 256> MakeReciprocals() {
    std::array<std::uint64_t, 256> reciprocals{};
    for (std::uint64_t a = 1; a < 256; ++a) {
        reciprocals[a] = ((std::uint64_t{1} << 32) + a - 1) / a;
    }
    return reciprocals;
}

constexpr std::array<std::uint64_t, 256> kReciprocals = MakeReciprocals();

std::uint32_t DivideChannel(std::uint32_t premultiplied, int shift, std::uint32_t alpha) {
    const std::uint64_t numerator = ((premultiplied >> shift) & 0xFF) * 255 + alpha / 2;
    const std::uint64_t quotient = (numerator * kReciprocals[alpha]) >> 32;
    return static_cast<std::uint32_t>(quotient > 255 ? 255 : quotient) << shift;
}

}  // namespace

std::uint32_t UnpremultiplyFast(std::uint32_t premultiplied) {
    const std::uint32_t alpha = premultiplied >> 24;
    if (alpha == 255) {
        return premultiplied;
    }
    if (alpha == 0) {
        return 0;
    }
    return alpha << 24 | DivideChannel(premultiplied, 16, alpha) |
           DivideChannel(premultiplied, 8, alpha) | DivideChannel(premultiplied, 0, alpha);
}

void ConvertRow(std::uint32_t* destination, PixelFormat destinationFormat,
                const std::uint32_t* source, PixelFormat sourceFormat, int n) {
    if (destinationFormat == sourceFormat) {
        std::memmove(destination, source, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
    } else if (destinationFormat == PixelFormat::Argb) {
        for (int i = 0; i < n; ++i) {
            destination[i] = UnpremultiplyFast(source[i]);
        }
    } else {
        for (int i = 0; i < n; ++i) {
            destination[i] = Premultiply(source[i]);
        }
    }
}

}  // namespace tv
