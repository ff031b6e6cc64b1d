// The fused composition with AVX2, eight pixels at a time. Compiled for AVX2 function by
// function and used only when the processor reports it; the tail is left to SSE2.

#include <immintrin.h>

#include "ComposeKernels.h"

#define TV_AVX2 __attribute__((target("avx2")))

namespace tv {

namespace {

TV_AVX2 __m256i Load(const std::uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

TV_AVX2 __m256i SpreadAlpha(__m256i wide) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(wide, 0xFF), 0xFF);
}

TV_AVX2 bool AllZero(__m256i v) { return _mm256_testz_si256(v, v) != 0; }

TV_AVX2 __m256i OverWide(__m256i destination, __m256i source) {
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i inverse = _mm256_sub_epi16(full, SpreadAlpha(source));
    const __m256i t =
        _mm256_add_epi16(_mm256_mullo_epi16(destination, inverse), _mm256_set1_epi16(128));
    const __m256i scaled = _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
    return _mm256_min_epi16(_mm256_add_epi16(source, scaled), full);
}

// Unpacking and packing work within each 128-bit half, and undo each other, so the pixels come
// back in their order.
struct Wide {
    __m256i low;
    __m256i high;
};

TV_AVX2 Wide Widen(__m256i v) {
    const __m256i zero = _mm256_setzero_si256();
    return Wide{_mm256_unpacklo_epi8(v, zero), _mm256_unpackhi_epi8(v, zero)};
}

TV_AVX2 void OverInPlace(Wide* pixels, __m256i source) {
    const Wide s = Widen(source);
    pixels->low = OverWide(pixels->low, s.low);
    pixels->high = OverWide(pixels->high, s.high);
}

}  // namespace

TV_AVX2 void ComposeRowAvx2(std::uint32_t* out, const std::uint32_t* behind,
                            const std::uint32_t* active, const std::uint32_t* front, int n) {
    const __m256i full = _mm256_set1_epi16(255);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const Wide b = Widen(Load(behind + i));
        Wide pixels{
            _mm256_min_epi16(_mm256_add_epi16(b.low, _mm256_sub_epi16(full, SpreadAlpha(b.low))),
                             full),
            _mm256_min_epi16(_mm256_add_epi16(b.high, _mm256_sub_epi16(full, SpreadAlpha(b.high))),
                             full)};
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
