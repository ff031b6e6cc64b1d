// The fused composition with AVX2, eight pixels at a time. Compiled for AVX2 function by
// function and used only when the processor reports it; the tail is left to SSE2.
//
// Channels are widened to 16 bits and stay so from one step to the next. Each step's inverse
// source alpha comes from one byte shuffle of the inverted source, and the division by 255 is
// one high multiply: for t = d * (255 - a) + 128, (t * 257) >> 16 equals (t + (t >> 8)) >> 8
// for every d and a in 0..255.

#include <immintrin.h>

#include "view/core/ComposeKernels.h"

#define TV_AVX2 __attribute__((target("avx2")))

namespace tv {

namespace {

TV_AVX2 __m256i Load(const std::uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

TV_AVX2 bool AllZero(__m256i v) { return _mm256_testz_si256(v, v) != 0; }

// The pixels as two halves of 16-bit channels with the inverse alpha of each pixel beside
// them. Unpacking and the byte shuffles work within each 128-bit lane alike, and packing undoes
// them, so the pixels come back in their order.
struct Wide {
    __m256i low;
    __m256i high;
};

struct Source {
    Wide channels;
    Wide inverse;
};

TV_AVX2 Source Spread(__m256i v) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lowAlpha =
        _mm256_setr_epi8(3, -128, 3, -128, 3, -128, 3, -128, 7, -128, 7, -128, 7, -128, 7, -128, 3,
                         -128, 3, -128, 3, -128, 3, -128, 7, -128, 7, -128, 7, -128, 7, -128);
    const __m256i highAlpha = _mm256_setr_epi8(
        11, -128, 11, -128, 11, -128, 11, -128, 15, -128, 15, -128, 15, -128, 15, -128, 11, -128,
        11, -128, 11, -128, 11, -128, 15, -128, 15, -128, 15, -128, 15, -128);
    const __m256i inverted = _mm256_xor_si256(v, _mm256_set1_epi32(-1));
    return Source{
        Wide{_mm256_unpacklo_epi8(v, zero), _mm256_unpackhi_epi8(v, zero)},
        Wide{_mm256_shuffle_epi8(inverted, lowAlpha), _mm256_shuffle_epi8(inverted, highAlpha)}};
}

TV_AVX2 __m256i OverHalf(__m256i destination, __m256i source, __m256i inverse) {
    const __m256i t =
        _mm256_add_epi16(_mm256_mullo_epi16(destination, inverse), _mm256_set1_epi16(128));
    const __m256i scaled = _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
    return _mm256_min_epi16(_mm256_add_epi16(source, scaled), _mm256_set1_epi16(255));
}

TV_AVX2 void OverInPlace(Wide* pixels, __m256i v) {
    const Source s = Spread(v);
    pixels->low = OverHalf(pixels->low, s.channels.low, s.inverse.low);
    pixels->high = OverHalf(pixels->high, s.channels.high, s.inverse.high);
}

// Over opaque white each channel is exactly s + 255 - source alpha.
TV_AVX2 Wide OverWhite(__m256i v) {
    const Source s = Spread(v);
    const __m256i full = _mm256_set1_epi16(255);
    return Wide{_mm256_min_epi16(_mm256_add_epi16(s.channels.low, s.inverse.low), full),
                _mm256_min_epi16(_mm256_add_epi16(s.channels.high, s.inverse.high), full)};
}

}  // namespace

TV_AVX2 void ComposeRowAvx2(std::uint32_t* out, const std::uint32_t* behind,
                            const std::uint32_t* active, const std::uint32_t* front, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Wide pixels = OverWhite(Load(behind + i));
        if (active != nullptr) {
            const __m256i a = Load(active + i);
            if (!AllZero(a)) {
                OverInPlace(&pixels, a);
            }
        }
        const __m256i f = Load(front + i);
        if (!AllZero(f)) {
            OverInPlace(&pixels, f);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_packus_epi16(pixels.low, pixels.high));
    }
    ComposeRowSse2(out + i, behind + i, active != nullptr ? active + i : nullptr, front + i, n - i);
}

}  // namespace tv
