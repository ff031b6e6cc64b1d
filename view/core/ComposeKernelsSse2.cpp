// The fused composition with SSE2, four pixels at a time, channels widened to 16 bits so the
// intermediate results stay unpacked from one step to the next.

#include <emmintrin.h>

#include "view/core/ComposeKernels.h"

namespace tv {

namespace {

__m128i Load(const std::uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

__m128i SpreadAlpha(__m128i wide) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF);
}

bool AllZero(__m128i v) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(v, _mm_setzero_si128())) == 0xFFFF;
}

// min(255, s + round(d * (255 - source alpha) / 255)) on two pixels of 16-bit channels. For
// t = d * (255 - a) + 128 the high multiply (t * 257) >> 16 equals (t + (t >> 8)) >> 8 for
// every d and a in 0..255.
__m128i OverWide(__m128i destination, __m128i source) {
    const __m128i full = _mm_set1_epi16(255);
    const __m128i inverse = _mm_sub_epi16(full, SpreadAlpha(source));
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(destination, inverse), _mm_set1_epi16(128));
    const __m128i scaled = _mm_mulhi_epu16(t, _mm_set1_epi16(257));
    return _mm_min_epi16(_mm_add_epi16(source, scaled), full);
}

// The four pixels as two halves of 16-bit channels.
struct Wide {
    __m128i low;
    __m128i high;
};

Wide Widen(__m128i v) {
    const __m128i zero = _mm_setzero_si128();
    return Wide{_mm_unpacklo_epi8(v, zero), _mm_unpackhi_epi8(v, zero)};
}

Wide OverWhiteWide(__m128i behind) {
    const Wide b = Widen(behind);
    const __m128i full = _mm_set1_epi16(255);
    return Wide{
        _mm_min_epi16(_mm_add_epi16(b.low, _mm_sub_epi16(full, SpreadAlpha(b.low))), full),
        _mm_min_epi16(_mm_add_epi16(b.high, _mm_sub_epi16(full, SpreadAlpha(b.high))), full)};
}

void OverInPlace(Wide* pixels, __m128i source) {
    const Wide s = Widen(source);
    pixels->low = OverWide(pixels->low, s.low);
    pixels->high = OverWide(pixels->high, s.high);
}

}  // namespace

void ComposeRowSse2(std::uint32_t* out, const std::uint32_t* behind, const std::uint32_t* active,
                    const std::uint32_t* front, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Wide pixels = OverWhiteWide(Load(behind + i));
        if (active != nullptr) {
            const __m128i a = Load(active + i);
            if (!AllZero(a)) {
                OverInPlace(&pixels, a);
            }
        }
        const __m128i f = Load(front + i);
        if (!AllZero(f)) {
            OverInPlace(&pixels, f);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packus_epi16(pixels.low, pixels.high));
    }
    ComposeRowScalar(out + i, behind + i, active != nullptr ? active + i : nullptr, front + i,
                     n - i);
}

}  // namespace tv
