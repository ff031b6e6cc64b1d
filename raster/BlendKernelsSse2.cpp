// SSE2 versions of the inner loops (part of every x86-64 processor). They compute exactly the
// formulas of the plain versions; tails shorter than a vector are left to those.

#include <emmintrin.h>

#include <cstring>

#include "raster/BlendKernels.h"
#include "raster/DiscArea.h"

namespace tv {

namespace {

__m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
void Store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

// round(t / 255) per 16-bit lane given x = t + 128, t <= 65025: (x + (x >> 8)) >> 8, which for
// x below 2^16 equals (x * 257) >> 16.
__m128i DivideBy255(__m128i biased) { return _mm_mulhi_epu16(biased, _mm_set1_epi16(257)); }

void FillOverSse2(std::uint32_t* pixels, int n, const FillColor& color) {
    const __m128i addend =
        _mm_setr_epi16(color.addend[0], color.addend[1], color.addend[2], color.addend[3],
                       color.addend[0], color.addend[1], color.addend[2], color.addend[3]);
    const __m128i inverse = _mm_set1_epi16(static_cast<short>(color.inverse));
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i d = Load(pixels + i);
        const __m128i low =
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inverse), addend);
        const __m128i high =
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inverse), addend);
        Store(pixels + i, _mm_packus_epi16(DivideBy255(low), DivideBy255(high)));
    }
    ScalarKernels().fillOver(pixels + i, n - i, color);
}

// d + (((c - d) * k + 16384) >> 15) for the four channels of one pixel; difference holds c - d
// interleaved with ones and weight holds (k, 16384) pairs, so one multiply-add does it.
__m128i MixOne(__m128i differenceAndOne, __m128i weightAndRound) {
    return _mm_srai_epi32(_mm_madd_epi16(differenceAndOne, weightAndRound), 15);
}

void MaskOverSse2(std::uint32_t* pixels, int n, const std::int16_t* weight,
                  const MaskColor& color) {
    const __m128i channels =
        _mm_setr_epi16(color.channel[0], color.channel[1], color.channel[2], color.channel[3],
                       color.channel[0], color.channel[1], color.channel[2], color.channel[3]);
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i round = _mm_set1_epi16(16384);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i d = Load(pixels + i);
        const __m128i dLow = _mm_unpacklo_epi8(d, zero);
        const __m128i dHigh = _mm_unpackhi_epi8(d, zero);
        const __m128i xLow = _mm_sub_epi16(channels, dLow);
        const __m128i xHigh = _mm_sub_epi16(channels, dHigh);
        const __m128i k = _mm_unpacklo_epi16(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(weight + i)), round);
        const __m128i r0 = MixOne(_mm_unpacklo_epi16(xLow, ones), _mm_shuffle_epi32(k, 0x00));
        const __m128i r1 = MixOne(_mm_unpackhi_epi16(xLow, ones), _mm_shuffle_epi32(k, 0x55));
        const __m128i r2 = MixOne(_mm_unpacklo_epi16(xHigh, ones), _mm_shuffle_epi32(k, 0xAA));
        const __m128i r3 = MixOne(_mm_unpackhi_epi16(xHigh, ones), _mm_shuffle_epi32(k, 0xFF));
        const __m128i low = _mm_add_epi16(dLow, _mm_packs_epi32(r0, r1));
        const __m128i high = _mm_add_epi16(dHigh, _mm_packs_epi32(r2, r3));
        Store(pixels + i, _mm_packus_epi16(low, high));
    }
    ScalarKernels().maskOver(pixels + i, n - i, weight + i, color);
}

// Each pixel's alpha spread over its four 16-bit lanes.
__m128i SpreadAlpha(__m128i unpacked) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(unpacked, 0xFF), 0xFF);
}

// Premultiplied s over d, four pixels.
__m128i ImageOverFour(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    const __m128i inverseLow = _mm_sub_epi16(full, SpreadAlpha(_mm_unpacklo_epi8(s, zero)));
    const __m128i inverseHigh = _mm_sub_epi16(full, SpreadAlpha(_mm_unpackhi_epi8(s, zero)));
    const __m128i low =
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inverseLow), half);
    const __m128i high =
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inverseHigh), half);
    const __m128i scaled = _mm_packus_epi16(DivideBy255(low), DivideBy255(high));
    return _mm_adds_epu8(scaled, s);
}

bool AllClear(__m128i v) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(v, _mm_setzero_si128())) == 0xFFFF;
}

bool AllOpaque(__m128i v) {
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(v, alphaMask), alphaMask)) == 0xFFFF;
}

void ImageOverSse2(std::uint32_t* pixels, const std::uint32_t* source, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = Load(source + i);
        if (AllClear(s)) {
            continue;
        }
        Store(pixels + i, AllOpaque(s) ? s : ImageOverFour(Load(pixels + i), s));
    }
    ScalarKernels().imageOver(pixels + i, source + i, n - i);
}

void ImageUnderSse2(std::uint32_t* pixels, const std::uint32_t* source, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i top = Load(pixels + i);
        if (AllOpaque(top)) {
            continue;
        }
        const __m128i s = Load(source + i);
        if (AllClear(s)) {
            continue;
        }
        Store(pixels + i, AllClear(top) ? s : ImageOverFour(s, top));
    }
    ScalarKernels().imageUnder(pixels + i, source + i, n - i);
}

// a + ((b - a) * w >> 15) per 16-bit lane: mulhi gives (2 (b - a) w) >> 16, the same value.
__m128i MixLanes(__m128i a, __m128i b, __m128i w) {
    const __m128i twice = _mm_slli_epi16(_mm_sub_epi16(b, a), 1);
    return _mm_add_epi16(a, _mm_mulhi_epi16(twice, w));
}

// Two source pixels (in the low 64 bits) as 16-bit channels times 64.
__m128i Widen(__m128i pair) {
    return _mm_slli_epi16(_mm_unpacklo_epi8(pair, _mm_setzero_si128()), 6);
}

__m128i PairAt(const std::uint32_t* row, int first, int second) {
    return _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(row[first])),
                              _mm_cvtsi32_si128(static_cast<int>(row[second])));
}

// One output pixel: the row mix of its left and right columns, then the column mix.
__m128i BilinearOne(const BilinearRow& row, int i, __m128i rowWeight) {
    const int c0 = row.column0[i];
    const int c1 = row.column1[i];
    const __m128i mixed =
        MixLanes(Widen(PairAt(row.row0, c0, c1)), Widen(PairAt(row.row1, c0, c1)), rowWeight);
    const __m128i right = _mm_unpackhi_epi64(mixed, mixed);
    return MixLanes(mixed, right, _mm_set1_epi16(row.columnWeight[i]));
}

void BilinearRowSse2(std::uint32_t* out, int n, const BilinearRow& row) {
    const __m128i rowWeight = _mm_set1_epi16(static_cast<short>(row.rowWeight));
    const __m128i bias = _mm_set1_epi16(32);
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m128i both =
            _mm_unpacklo_epi64(BilinearOne(row, i, rowWeight), BilinearOne(row, i + 1, rowWeight));
        const __m128i bytes = _mm_packus_epi16(_mm_srai_epi16(_mm_add_epi16(both, bias), 6), both);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), bytes);
    }
    if (i < n) {
        const __m128i one = BilinearOne(row, i, rowWeight);
        const __m128i bytes = _mm_packus_epi16(_mm_srai_epi16(_mm_add_epi16(one, bias), 6), one);
        out[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
    }
}

__m128d Select(__m128d mask, __m128d yes, __m128d no) {
    return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
}

__m128d AsinTail(__m128d z) {
    using namespace disc_area;
    const auto k = [](int i) { return _mm_set1_pd(kTail[i]); };
    const __m128d z2 = _mm_mul_pd(z, z);
    const __m128d z4 = _mm_mul_pd(z2, z2);
    const __m128d z8 = _mm_mul_pd(z4, z4);
    const __m128d a = _mm_add_pd(k(10), _mm_mul_pd(k(9), z));
    const __m128d b = _mm_add_pd(k(8), _mm_mul_pd(k(7), z));
    const __m128d c = _mm_add_pd(k(6), _mm_mul_pd(k(5), z));
    const __m128d d = _mm_add_pd(k(4), _mm_mul_pd(k(3), z));
    const __m128d e = _mm_add_pd(k(2), _mm_mul_pd(k(1), z));
    const __m128d ab = _mm_add_pd(a, _mm_mul_pd(b, z2));
    const __m128d cd = _mm_add_pd(c, _mm_mul_pd(d, z2));
    const __m128d ef = _mm_add_pd(e, _mm_mul_pd(k(0), z2));
    return _mm_add_pd(_mm_add_pd(ab, _mm_mul_pd(cd, z4)), _mm_mul_pd(ef, z8));
}

void HalfDiscAreasSse2(const double* u, double* area, int n) {
    using namespace disc_area;
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d half = _mm_set1_pd(0.5);
    const __m128d sign = _mm_set1_pd(-0.0);
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m128d x = _mm_loadu_pd(u + i);
        const __m128d magnitude = _mm_andnot_pd(sign, x);
        const __m128d chord = _mm_sqrt_pd(_mm_mul_pd(_mm_sub_pd(one, x), _mm_add_pd(one, x)));
        const __m128d reduced = _mm_mul_pd(_mm_sub_pd(one, magnitude), half);
        const __m128d reduce = _mm_cmpgt_pd(magnitude, _mm_set1_pd(kReduceAbove));
        const __m128d z = Select(reduce, reduced, _mm_mul_pd(magnitude, magnitude));
        const __m128d t = Select(reduce, _mm_sqrt_pd(reduced), magnitude);
        const __m128d p = _mm_add_pd(t, _mm_mul_pd(_mm_mul_pd(t, z), AsinTail(z)));
        const __m128d asinMagnitude =
            Select(reduce, _mm_sub_pd(_mm_set1_pd(kHalfPi), _mm_add_pd(p, p)), p);
        const __m128d asinX = _mm_or_pd(asinMagnitude, _mm_and_pd(sign, x));
        const __m128d result = _mm_add_pd(_mm_mul_pd(half, _mm_add_pd(_mm_mul_pd(x, chord), asinX)),
                                          _mm_set1_pd(kQuarterPi));
        _mm_storeu_pd(area + i, result);
    }
    ScalarKernels().halfDiscAreas(u + i, area + i, n - i);
}

void DiscAreasUpToSse2(const double* u, const double* area, int n, const DiscChordLine& line,
                       double* out) {
    const __m128d w = _mm_set1_pd(line.halfChord);
    const __m128d minusW = _mm_set1_pd(-line.halfChord);
    const __m128d v = _mm_set1_pd(line.v);
    const __m128d left = _mm_set1_pd(line.areaAtLeft);
    const __m128d right = _mm_set1_pd(line.areaAtRight);
    const __m128d capFactor = _mm_set1_pd(line.capFactor);
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m128d x = _mm_loadu_pd(u + i);
        const __m128d a = _mm_loadu_pd(area + i);
        const __m128d clamped = _mm_min_pd(_mm_max_pd(x, minusW), w);
        const __m128d clampedArea = _mm_min_pd(_mm_max_pd(a, left), right);
        const __m128d caps =
            _mm_sub_pd(_mm_add_pd(_mm_min_pd(a, left), _mm_max_pd(a, right)), right);
        const __m128d band =
            _mm_add_pd(_mm_mul_pd(v, _mm_add_pd(clamped, w)), _mm_sub_pd(clampedArea, left));
        _mm_storeu_pd(out + i, _mm_add_pd(band, _mm_mul_pd(capFactor, caps)));
    }
    ScalarKernels().discAreasUpTo(u + i, area + i, n - i, line, out + i);
}

void BlendRowsSse2(const RowBlend* rows, int count, const FillColor& fill, const MaskColor& mask) {
    for (int r = 0; r < count; ++r) {
        const RowBlend& row = rows[r];
        if (row.maskEnd > row.maskBegin) {
            MaskOverSse2(row.pixels + row.maskBegin, row.maskEnd - row.maskBegin, row.weights,
                         mask);
        }
        if (row.solidEnd > row.solidBegin) {
            FillOverSse2(row.pixels + row.solidBegin, row.solidEnd - row.solidBegin, fill);
        }
        if (row.tailEnd > row.tailBegin) {
            MaskOverSse2(row.pixels + row.tailBegin, row.tailEnd - row.tailBegin, row.tailWeights,
                         mask);
        }
    }
}

void DiscAreasAlongEdgesSse2(const double* u, const double* area, const EdgeRun* runs, int count) {
    for (int r = 0; r < count; ++r) {
        const EdgeRun& run = runs[r];
        DiscAreasUpToSse2(u + run.first, area + run.first, run.count, *run.line, run.out);
    }
}

void AreaWeightsSse2(const double* above, const double* below, int n, double scale,
                     std::int16_t* out) {
    const __m128d factor = _mm_set1_pd(scale);
    const __m128d half = _mm_set1_pd(0.5);
    const __m128d zero = _mm_setzero_pd();
    const __m128d most = _mm_set1_pd(32767.0);
    int k = 0;
    for (; k + 2 <= n; k += 2) {
        const __m128d left = _mm_sub_pd(_mm_loadu_pd(below + k), _mm_loadu_pd(above + k));
        const __m128d right = _mm_sub_pd(_mm_loadu_pd(below + k + 1), _mm_loadu_pd(above + k + 1));
        const __m128d weight = _mm_min_pd(
            _mm_max_pd(_mm_add_pd(_mm_mul_pd(factor, _mm_sub_pd(right, left)), half), zero), most);
        const int pair =
            _mm_cvtsi128_si32(_mm_packs_epi32(_mm_cvttpd_epi32(weight), _mm_setzero_si128()));
        std::memcpy(out + k, &pair, sizeof pair);
    }
    ScalarKernels().areaWeights(above + k, below + k, n - k, scale, out + k);
}

// The eraser takes four pixels at once, one per 32-bit lane, and one colour channel at a time, so
// that each division serves four pixels.
//
// min(255, floor((c * 255 + A / 2) / A)) per lane for the channel kShift bits up, A the pixel's
// alpha; divisor holds A as a float, 1 for an alpha of 0 (such a pixel goes anyway), and half
// A / 2.
// Numerator and divisor are exact in single precision, and a quotient that is not an integer
// lies at least 1 / (255 * 65153) of its size below the next one, more than the division's
// rounding error of 2^-24, so truncating the rounded quotient gives the integer one.
template <int kShift>
__m128i StraightChannel(__m128i d, __m128i half, __m128 divisor) {
    const __m128i c = _mm_and_si128(_mm_srli_epi32(d, kShift), _mm_set1_epi32(0xFF));
    const __m128i numerator = _mm_add_epi32(_mm_sub_epi32(_mm_slli_epi32(c, 8), c), half);
    const __m128 quotient = _mm_div_ps(_mm_cvtepi32_ps(numerator), divisor);
    return _mm_cvttps_epi32(_mm_min_ps(quotient, _mm_set1_ps(255.0f)));
}

// round(straight * lowered / 255) per lane, as (x + (x >> 8)) >> 8 with x = product + 128. Both
// factors are below 256 and sit in the low half of their lane, so a 16-bit multiplication gives
// the whole product.
__m128i Remultiply(__m128i straight, __m128i lowered) {
    const __m128i x = _mm_add_epi32(_mm_mullo_epi16(straight, lowered), _mm_set1_epi32(128));
    return _mm_srli_epi32(_mm_add_epi32(x, _mm_srli_epi32(x, 8)), 8);
}

__m128i LowerAlphaFour(__m128i d, __m128i dabAlpha) {
    const __m128i alpha = _mm_srli_epi32(d, 24);
    const __m128i keep = _mm_cmpgt_epi32(alpha, dabAlpha);
    // Already erased ground is common under an eraser stroke: four pixels that all go are
    // cleared without the divisions.
    if (_mm_movemask_epi8(keep) == 0) {
        return _mm_setzero_si128();
    }
    const __m128i lowered = _mm_and_si128(_mm_sub_epi32(alpha, dabAlpha), keep);
    const __m128i half = _mm_srli_epi32(alpha, 1);
    const __m128 divisor = _mm_max_ps(_mm_cvtepi32_ps(alpha), _mm_set1_ps(1.0f));
    const __m128i blue = Remultiply(StraightChannel<0>(d, half, divisor), lowered);
    const __m128i green = Remultiply(StraightChannel<8>(d, half, divisor), lowered);
    const __m128i red = Remultiply(StraightChannel<16>(d, half, divisor), lowered);
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi32(lowered, 24), blue),
                        _mm_or_si128(_mm_slli_epi32(green, 8), _mm_slli_epi32(red, 16)));
}

// The last four pixels are worked out from their original values first and stored last, as in
// the AVX2 version, so only rows under four pixels go pixel by pixel.
void LowerAlphaSse2(std::uint32_t* pixels, int n, int alpha) {
    if (n < 4) {
        ScalarKernels().lowerAlpha(pixels, n, alpha);
        return;
    }
    const __m128i dabAlpha = _mm_set1_epi32(alpha);
    const __m128i last = LowerAlphaFour(Load(pixels + n - 4), dabAlpha);
    for (int i = 0; i + 4 <= n; i += 4) {
        Store(pixels + i, LowerAlphaFour(Load(pixels + i), dabAlpha));
    }
    Store(pixels + n - 4, last);
}

}  // namespace

const BlendKernels& Sse2Kernels() {
    static const BlendKernels kernels = {FillOverSse2,      MaskOverSse2,
                                         ImageOverSse2,     ImageUnderSse2,
                                         BilinearRowSse2,   HalfDiscAreasSse2,
                                         DiscAreasUpToSse2, AreaWeightsSse2,
                                         BlendRowsSse2,     DiscAreasAlongEdgesSse2,
                                         LowerAlphaSse2};
    return kernels;
}

}  // namespace tv
