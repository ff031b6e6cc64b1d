/*
 * Composes a row of the page one pixel at a time, and picks the row function for the active SIMD
 * level. Each pixel starts as the behind layer over opaque white, then takes the active and front
 * pixels on top.
 */
#include "view/core/ComposeKernels.h"

#include "raster/BlendKernels.h"

namespace tv {

namespace {

int ByteOf(std::uint32_t pixel, int index) {
    return static_cast<int>((pixel >> (8 * index)) & 0xFF);
}

// Over opaque white the rounding is exact: each channel becomes s + 255 - source alpha.
std::uint32_t OverWhite(std::uint32_t source) {
    // For 0x80404040 the inverse is 127, so colours become 64 + 127 = 191 and alpha 128 + 127 =
    // 255.
    const int inverse = 255 - static_cast<int>(source >> 24);
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const int sum = ByteOf(source, c) + inverse;
        out |= static_cast<std::uint32_t>(sum > 255 ? 255 : sum) << (8 * c);
    }
    return out;
}

}  // namespace

void ComposeRowScalar(std::uint32_t* out, const std::uint32_t* behind, const std::uint32_t* active,
                      const std::uint32_t* front, int n) {
    for (int i = 0; i < n; ++i) {
        std::uint32_t pixel = OverWhite(behind[i]);
        // An all-zero premultiplied pixel would leave the result unchanged, so it is skipped.
        if (active != nullptr && active[i] != 0) {
            pixel = PremultipliedOver(pixel, active[i]);
        }
        if (front[i] != 0) {
            pixel = PremultipliedOver(pixel, front[i]);
        }
        out[i] = pixel;
    }
}

ComposeRowFunction ActiveComposeRow() {
#if defined(__x86_64__)
    switch (ActiveSimdLevel()) {
        case SimdLevel::Avx2:
            return ComposeRowAvx2;
        case SimdLevel::Sse2:
            return ComposeRowSse2;
        case SimdLevel::Scalar:
            break;
    }
#endif
    return ComposeRowScalar;
}

}  // namespace tv
