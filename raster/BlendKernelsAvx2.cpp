// AVX2 versions of the inner loops, compiled for AVX2 function by function and used only when
// the processor reports it, so the rest of the program keeps the x86-64 baseline. They compute
// exactly the formulas of the plain versions.

#include <immintrin.h>

#include "raster/BlendKernels.h"
#include "raster/DiscArea.h"

// Every function here that uses AVX2 intrinsics carries this attribute, helpers included: the
// compiler rejects such intrinsics, or cannot inline the helpers, in a function built for the
// baseline.
#define TV_AVX2 __attribute__((target("avx2")))

namespace tv {

namespace {

// Unaligned access, because runs start at any pixel and the tail groups at n - 8.
TV_AVX2 __m256i Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
TV_AVX2 void Store(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }

// round(t / 255) per 16-bit lane given x = t + 128, t <= 65025: (x + (x >> 8)) >> 8, which for
// x below 2^16 equals (x * 257) >> 16.
TV_AVX2 __m256i DivideBy255(__m256i biased) {
    // The multiply has to be unsigned, since x goes above 32767. For the largest t, 65025, x is
    // 65153 and 65153 * 257 >> 16 gives 255.
    return _mm256_mulhi_epu16(biased, _mm256_set1_epi16(257));
}

// Reads exactly the four 16-bit values and repeats them four times, so after bytes are unpacked to
// 16 bits each channel lane meets its own constant.
TV_AVX2 __m256i RepeatPerPixel(const std::uint16_t* four) {
    const __m128i once = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(four));
    return _mm256_broadcastq_epi64(once);
}

// Unpacking and packing both work within 128-bit halves, so the pixels come back in their order
// without a permute. No lane overflows: d * (255 - a) + c * a + 128 is at most 65153. With d =
// 100, c = 200 and a = 128 the sum is 12700 + 25728 = 38428, which divides to 150.
TV_AVX2 __m256i FillOverEight(__m256i d, __m256i addend, __m256i inverse) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low =
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), inverse), addend);
    const __m256i high =
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), inverse), addend);
    return _mm256_packus_epi16(DivideBy255(low), DivideBy255(high));
}

// For n not a multiple of 8 the last eight pixels are worked out from their original values
// first and stored after the loop, overwriting the overlap with the same results; masked stores
// would be slow on some processors. Below eight pixels the SSE2 version takes over.
TV_AVX2 void FillOverAvx2(std::uint32_t* pixels, int n, const FillColor& color) {
    // With fewer than eight pixels, pixels + n - 8 would lie before the run.
    if (n < 8) {
        Sse2Kernels().fillOver(pixels, n, color);
        return;
    }
    const __m256i addend = RepeatPerPixel(color.addend);
    const __m256i inverse = _mm256_set1_epi16(static_cast<short>(color.inverse));
    const __m256i last = FillOverEight(Load(pixels + n - 8), addend, inverse);
    for (int i = 0; i + 8 <= n; i += 8) {
        Store(pixels + i, FillOverEight(Load(pixels + i), addend, inverse));
    }
    Store(pixels + n - 8, last);
}

TV_AVX2 __m256i MaskOverEight(__m256i d, __m128i weights, __m256i channels) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i dLow = _mm256_unpacklo_epi8(d, zero);
    const __m256i dHigh = _mm256_unpackhi_epi8(d, zero);
    // The eight weights, each repeated over the four lanes of its pixel in the order the byte
    // unpacking leaves the pixels in: 0 1 | 4 5 for the low half, 2 3 | 6 7 for the high one.
    const __m256i k32 = _mm256_cvtepu16_epi32(weights);
    // Weights 0 to 3 sit in the low 128-bit half and 4 to 7 in the high one, as the unpacked
    // pixels do. Doubling each weight inside its 32 bits and then unpacking with itself gives the
    // four copies.
    const __m256i k16 = _mm256_or_si256(k32, _mm256_slli_epi32(k32, 16));
    const __m256i kLow = _mm256_unpacklo_epi32(k16, k16);
    const __m256i kHigh = _mm256_unpackhi_epi32(k16, k16);
    // mulhrs gives ((x k >> 14) + 1) >> 1, which is (x k + 16384) >> 15.
    const __m256i low =
        _mm256_add_epi16(dLow, _mm256_mulhrs_epi16(_mm256_sub_epi16(channels, dLow), kLow));
    const __m256i high =
        _mm256_add_epi16(dHigh, _mm256_mulhrs_epi16(_mm256_sub_epi16(channels, dHigh), kHigh));
    // Weights stay below 32768, so each result lies between d and the channel and the packing
    // never clamps. For d = 200, channel 100 and weight 16384 the step is (-1638400 + 16384) >> 15
    // = -50, giving 150.
    return _mm256_packus_epi16(low, high);
}

TV_AVX2 __m128i LoadWeights(const std::int16_t* weight) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(weight));
}

TV_AVX2 void MaskOverAvx2(std::uint32_t* pixels, int n, const std::int16_t* weight,
                          const MaskColor& color) {
    if (n < 8) {
        Sse2Kernels().maskOver(pixels, n, weight, color);
        return;
    }
    const __m256i channels = RepeatPerPixel(reinterpret_cast<const std::uint16_t*>(color.channel));
    // Has to be read before the loop stores anything. With n = 11 it covers pixels 3 to 10 and the
    // loop 0 to 7; read afterwards, pixels 3 to 7 would be blended twice.
    const __m256i last = MaskOverEight(Load(pixels + n - 8), LoadWeights(weight + n - 8), channels);
    for (int i = 0; i + 8 <= n; i += 8) {
        Store(pixels + i, MaskOverEight(Load(pixels + i), LoadWeights(weight + i), channels));
    }
    Store(pixels + n - 8, last);
}

// Selector 0xFF picks lane 3, the alpha, for all four lanes of a pixel; the low and the high
// shuffle each handle one pixel per 128-bit half.
TV_AVX2 __m256i SpreadAlpha(__m256i unpacked) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(unpacked, 0xFF), 0xFF);
}

TV_AVX2 __m256i ImageOverEight(__m256i d, __m256i s) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i inverseLow = _mm256_sub_epi16(full, SpreadAlpha(_mm256_unpacklo_epi8(s, zero)));
    const __m256i inverseHigh = _mm256_sub_epi16(full, SpreadAlpha(_mm256_unpackhi_epi8(s, zero)));
    const __m256i low =
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), inverseLow), half);
    const __m256i high =
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), inverseHigh), half);
    // The saturating add is the min(255, ...) of the formula. It matters when a source channel
    // exceeds its alpha: 120 at alpha 100 over 255 gives 155 + 120 = 275, held at 255.
    return _mm256_adds_epu8(_mm256_packus_epi16(DivideBy255(low), DivideBy255(high)), s);
}

TV_AVX2 bool AllClear(__m256i v) { return _mm256_testz_si256(v, v) != 0; }

TV_AVX2 bool AllOpaque(__m256i v) {
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // The byte mask has 32 bits, so all bytes equal reads as -1 in a signed int.
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(v, alphaMask), alphaMask)) ==
           -1;
}

TV_AVX2 void ImageOverAvx2(std::uint32_t* pixels, const std::uint32_t* source, int n) {
    if (n < 8) {
        Sse2Kernels().imageOver(pixels, source, n);
        return;
    }
    // The last eight pixels, which may overlap the groups below, are blended first from the
    // target as it is. A transparent tail changes nothing and is neither read nor written, so an
    // untouched memory page at the row's end stays unbacked.
    const __m256i lastSource = Load(source + n - 8);
    const bool lastShows = !AllClear(lastSource);
    // With a transparent tail this value is only a placeholder, because the store at the end is
    // skipped.
    const __m256i last = lastShows ? ImageOverEight(Load(pixels + n - 8), lastSource) : lastSource;
    for (int i = 0; i + 8 <= n; i += 8) {
        const __m256i s = Load(source + i);
        // Wholly transparent and wholly opaque groups, common in layer pictures, are exact
        // shortcuts of the formula.
        if (AllClear(s)) {
            continue;
        }
        // An opaque group is copied without loading the target at all.
        Store(pixels + i, AllOpaque(s) ? s : ImageOverEight(Load(pixels + i), s));
    }
    if (lastShows) {
        Store(pixels + n - 8, last);
    }
}

// The pixels over the source, eight at a time, with the same shortcuts seen from the top.
TV_AVX2 __m256i ImageUnderEight(__m256i top, __m256i s) {
    // Both cases are exact: an opaque top leaves the source a factor of 0, and a zero source adds
    // (0 + 128) * 257 >> 16 = 0.
    if (AllOpaque(top) || AllClear(s)) {
        return top;
    }
    // The arguments are swapped on purpose: the source plays the destination and the kernel's own
    // pixels are drawn over it. A clear top gives the source a factor of 255 / 255, so the source
    // itself is the exact result.
    return AllClear(top) ? s : ImageOverEight(s, top);
}

TV_AVX2 void ImageUnderAvx2(std::uint32_t* pixels, const std::uint32_t* source, int n) {
    if (n < 8) {
        Sse2Kernels().imageUnder(pixels, source, n);
        return;
    }
    // Combined from the original pixels before the loop overwrites the overlap; otherwise the
    // source would go under those pixels a second time.
    const __m256i last = ImageUnderEight(Load(pixels + n - 8), Load(source + n - 8));
    for (int i = 0; i + 8 <= n; i += 8) {
        const __m256i top = Load(pixels + i);
        // ImageUnderEight would return the group unchanged anyway; testing here also saves the
        // source load and the store.
        if (AllOpaque(top)) {
            continue;
        }
        Store(pixels + i, ImageUnderEight(top, Load(source + i)));
    }
    Store(pixels + n - 8, last);
}

// mulhi keeps the product shifted right by 16, so doubling the difference first yields the shift
// by 15. Channels times 64 reach 16320 and the doubled difference 32640, which just fits signed 16
// bits; a larger scale would overflow. From 6400 to 12800 at weight 16384 the step is 12800 *
// 16384 >> 16 = 3200, giving 9600, which the final rounding turns into 150.
TV_AVX2 __m256i MixLanes(__m256i a, __m256i b, __m256i w) {
    const __m256i twice = _mm256_slli_epi16(_mm256_sub_epi16(b, a), 1);
    return _mm256_add_epi16(a, _mm256_mulhi_epi16(twice, w));
}

// The left and right source pixels of output pixels i and i + 1 from one row, as
// (left i, right i, left i + 1, right i + 1).
TV_AVX2 __m128i Pairs(const std::uint32_t* row, const BilinearRow& r, int i) {
    // Reads the column tables at i and i + 1, so the caller must keep i + 1 below n; the loop's i
    // + 4 <= n does so for both calls.
    return _mm_setr_epi32(static_cast<int>(row[r.column0[i]]), static_cast<int>(row[r.column1[i]]),
                          static_cast<int>(row[r.column0[i + 1]]),
                          static_cast<int>(row[r.column1[i + 1]]));
}

TV_AVX2 void BilinearRowAvx2(std::uint32_t* out, int n, const BilinearRow& row) {
    const __m256i rowWeight = _mm256_set1_epi16(static_cast<short>(row.rowWeight));
    const __m256i bias = _mm256_set1_epi16(32);
    const __m256i zero = _mm256_setzero_si256();
    // Copies the low 16 bits of each 64-bit element over its four channel lanes. The index pattern
    // appears twice because the byte shuffle works within each 128-bit half.
    const __m256i spread = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 8, 9, 8, 9, 8, 9, 8, 9, 0, 1, 0,
                                            1, 0, 1, 0, 1, 8, 9, 8, 9, 8, 9, 8, 9);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        // Output pixels i, i + 1 in the low 128-bit lane, i + 2, i + 3 in the high one.
        const __m256i top = _mm256_setr_m128i(Pairs(row.row0, row, i), Pairs(row.row0, row, i + 2));
        const __m256i bottom =
            _mm256_setr_m128i(Pairs(row.row1, row, i), Pairs(row.row1, row, i + 2));
        // Even holds pixels i and i + 2, odd holds i + 1 and i + 3, each as (left, right).
        const __m256i even =
            MixLanes(_mm256_slli_epi16(_mm256_unpacklo_epi8(top, zero), 6),
                     _mm256_slli_epi16(_mm256_unpacklo_epi8(bottom, zero), 6), rowWeight);
        const __m256i odd =
            MixLanes(_mm256_slli_epi16(_mm256_unpackhi_epi8(top, zero), 6),
                     _mm256_slli_epi16(_mm256_unpackhi_epi8(bottom, zero), 6), rowWeight);
        // Regroups the row-mixed values so that left and right each hold pixels i, i + 1, i + 2, i
        // + 3 in order, the same order in which the column weights are widened below.
        const __m256i left = _mm256_unpacklo_epi64(even, odd);
        const __m256i right = _mm256_unpackhi_epi64(even, odd);
        const __m256i weights = _mm256_shuffle_epi8(
            _mm256_cvtepu16_epi64(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row.columnWeight + i))),
            spread);
        const __m256i mixed = MixLanes(left, right, weights);
        const __m256i bytes =
            _mm256_packus_epi16(_mm256_srai_epi16(_mm256_add_epi16(mixed, bias), 6), zero);
        // Packing leaves pixels i and i + 1 in 64-bit element 0, i + 2 and i + 3 in element 2, and
        // zeros in the others. Selector 0x08 brings elements 0 and 2 together in the low half, the
        // only part stored.
        const __m256i ordered = _mm256_permute4x64_epi64(bytes, 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(ordered));
    }
    // One to three pixels are left. The column tables move on by i, but the row pointers do not,
    // because the column values index from the start of the source rows.
    if (i < n) {
        const BilinearRow rest = {row.row0,        row.row1,        row.rowWeight,
                                  row.column0 + i, row.column1 + i, row.columnWeight + i};
        Sse2Kernels().bilinearRow(out + i, n - i, rest);
    }
}

TV_AVX2 __m256d Constant(double value) { return _mm256_set1_pd(value); }

// A polynomial of degree 10 in z, with kTail[0] as the highest coefficient and kTail[10] as the
// constant, summed in pairs that are joined through z2, z4 and z8. The grouping decides the
// rounding, so it must match the other versions for bit-equal results. Multiplies and adds stay
// separate for the same reason: a fused one rounds once instead of twice.
TV_AVX2 __m256d AsinTail(__m256d z) {
    using namespace disc_area;
    const __m256d z2 = _mm256_mul_pd(z, z);
    const __m256d z4 = _mm256_mul_pd(z2, z2);
    const __m256d z8 = _mm256_mul_pd(z4, z4);
    const __m256d a = _mm256_add_pd(Constant(kTail[10]), _mm256_mul_pd(Constant(kTail[9]), z));
    const __m256d b = _mm256_add_pd(Constant(kTail[8]), _mm256_mul_pd(Constant(kTail[7]), z));
    const __m256d c = _mm256_add_pd(Constant(kTail[6]), _mm256_mul_pd(Constant(kTail[5]), z));
    const __m256d d = _mm256_add_pd(Constant(kTail[4]), _mm256_mul_pd(Constant(kTail[3]), z));
    const __m256d e = _mm256_add_pd(Constant(kTail[2]), _mm256_mul_pd(Constant(kTail[1]), z));
    const __m256d ab = _mm256_add_pd(a, _mm256_mul_pd(b, z2));
    const __m256d cd = _mm256_add_pd(c, _mm256_mul_pd(d, z2));
    const __m256d ef = _mm256_add_pd(e, _mm256_mul_pd(Constant(kTail[0]), z2));
    return _mm256_add_pd(_mm256_add_pd(ab, _mm256_mul_pd(cd, z4)), _mm256_mul_pd(ef, z8));
}

// Works out (x * sqrt(1 - x * x) + asin(x)) / 2 + pi / 4, the area of half a unit disc left of x,
// rising from 0 at x = -1 to pi / 2 at x = 1. Both ways of getting the arcsine are computed for
// every lane and a mask picks one, so there is no branch.
TV_AVX2 __m256d HalfDiscAreasFour(__m256d x) {
    using namespace disc_area;
    const __m256d one = Constant(1.0);
    const __m256d half = Constant(0.5);
    const __m256d sign = Constant(-0.0);
    const __m256d magnitude = _mm256_andnot_pd(sign, x);
    // Written as (1 - x) * (1 + x), which keeps its accuracy near the ends where 1 - x * x would
    // cancel. Outside [-1, 1] the product is negative and the root is NaN.
    const __m256d chord =
        _mm256_sqrt_pd(_mm256_mul_pd(_mm256_sub_pd(one, x), _mm256_add_pd(one, x)));
    // Large magnitudes m use asin(m) = pi / 2 - 2 * asin(sqrt((1 - m) / 2)), which keeps the
    // polynomial's argument small. At m = 1 the reduced value and p are 0, leaving exactly
    // kHalfPi.
    const __m256d reduced = _mm256_mul_pd(_mm256_sub_pd(one, magnitude), half);
    const __m256d reduce = _mm256_cmp_pd(magnitude, Constant(kReduceAbove), _CMP_GT_OQ);
    const __m256d z = _mm256_blendv_pd(_mm256_mul_pd(magnitude, magnitude), reduced, reduce);
    const __m256d t = _mm256_blendv_pd(magnitude, _mm256_sqrt_pd(reduced), reduce);
    const __m256d p = _mm256_add_pd(t, _mm256_mul_pd(_mm256_mul_pd(t, z), AsinTail(z)));
    const __m256d asinMagnitude =
        _mm256_blendv_pd(p, _mm256_sub_pd(Constant(kHalfPi), _mm256_add_pd(p, p)), reduce);
    // The magnitude is not negative, so OR with the sign bit of x is enough to restore the sign.
    const __m256d asinX = _mm256_or_pd(asinMagnitude, _mm256_and_pd(sign, x));
    return _mm256_add_pd(_mm256_mul_pd(half, _mm256_add_pd(_mm256_mul_pd(x, chord), asinX)),
                         Constant(kQuarterPi));
}

TV_AVX2 void HalfDiscAreasAvx2(const double* u, double* area, int n) {
    if (n < 4) {
        Sse2Kernels().halfDiscAreas(u, area, n);
        return;
    }
    for (int i = 0; i + 4 <= n; i += 4) {
        _mm256_storeu_pd(area + i, HalfDiscAreasFour(_mm256_loadu_pd(u + i)));
    }
    // With n = 6 this works out elements 2 to 5, repeating 2 and 3 from u. Since u is read again
    // after the loop has stored, u and area must not share memory.
    if (n % 4 != 0) {
        _mm256_storeu_pd(area + n - 4, HalfDiscAreasFour(_mm256_loadu_pd(u + n - 4)));
    }
}

// The values of one DiscChordLine, each repeated over four lanes, so that a run sets them up once
// and not for each group.
struct ChordLineConstants {
    __m256d w;
    __m256d minusW;
    __m256d v;
    __m256d left;
    __m256d right;
    __m256d capFactor;
};

// Adds two parts without branching. The band is v times the distance from the chord's left end
// plus the area gained since there, both held to the chord. The caps are the area left of the
// chord plus the area right of it, scaled by capFactor: before the left end min + max - right
// leaves a, along the chord it stays at left, and past the right end it is left + a - right. This
// relies on a rising with x.
TV_AVX2 __m256d DiscAreasUpToFour(__m256d x, __m256d a, const ChordLineConstants& line) {
    const __m256d clamped = _mm256_min_pd(_mm256_max_pd(x, line.minusW), line.w);
    const __m256d clampedArea = _mm256_min_pd(_mm256_max_pd(a, line.left), line.right);
    const __m256d caps = _mm256_sub_pd(
        _mm256_add_pd(_mm256_min_pd(a, line.left), _mm256_max_pd(a, line.right)), line.right);
    const __m256d band = _mm256_add_pd(_mm256_mul_pd(line.v, _mm256_add_pd(clamped, line.w)),
                                       _mm256_sub_pd(clampedArea, line.left));
    return _mm256_add_pd(band, _mm256_mul_pd(line.capFactor, caps));
}

TV_AVX2 void DiscAreasUpToAvx2(const double* u, const double* area, int n,
                               const DiscChordLine& line, double* out) {
    // Short runs use the shared scalar function, whose results are the same bit for bit.
    if (n < 4) {
        for (int i = 0; i < n; ++i) {
            out[i] = DiscAreaUpTo(u[i], area[i], line);
        }
        return;
    }
    const ChordLineConstants constants = {Constant(line.halfChord),   Constant(-line.halfChord),
                                          Constant(line.v),           Constant(line.areaAtLeft),
                                          Constant(line.areaAtRight), Constant(line.capFactor)};
    for (int i = 0; i + 4 <= n; i += 4) {
        _mm256_storeu_pd(out + i, DiscAreasUpToFour(_mm256_loadu_pd(u + i),
                                                    _mm256_loadu_pd(area + i), constants));
    }
    // Repeats up to three elements from the inputs after the loop has stored, so out must not
    // overlap u or area.
    if (n % 4 != 0) {
        _mm256_storeu_pd(out + n - 4, DiscAreasUpToFour(_mm256_loadu_pd(u + n - 4),
                                                        _mm256_loadu_pd(area + n - 4), constants));
    }
}

// A weighted run inside a band: whole vectors as a rule (the rasteriser widens runs), anything
// else through the general version.
TV_AVX2 void MaskRun(std::uint32_t* row, int begin, int end, const std::int16_t* weight,
                     __m256i channels, const MaskColor& mask) {
    // An empty or reversed range is skipped, so a row can leave out a part by setting its begin
    // equal to its end.
    if (end <= begin) {
        return;
    }
    std::uint32_t* pixels = row + begin;
    const int n = end - begin;
    // Whole groups of eight need no overlapping tail and can use the channels already spread by
    // the caller. A length such as 12 goes to MaskOverAvx2, which spreads them again and handles
    // the tail.
    if (n % 8 != 0) {
        MaskOverAvx2(pixels, n, weight, mask);
        return;
    }
    for (int i = 0; i < n; i += 8) {
        Store(pixels + i, MaskOverEight(Load(pixels + i), LoadWeights(weight + i), channels));
    }
}

// FillOverAvx2's steps with the constants passed in, so a band of rows spreads them once. Only
// runs below eight pixels go back through that function, and from there to the SSE2 version.
TV_AVX2 void FillRun(std::uint32_t* row, int begin, int end, __m256i addend, __m256i inverse,
                     const FillColor& fill) {
    if (end <= begin) {
        return;
    }
    std::uint32_t* pixels = row + begin;
    const int n = end - begin;
    if (n < 8) {
        FillOverAvx2(pixels, n, fill);
        return;
    }
    const __m256i last = FillOverEight(Load(pixels + n - 8), addend, inverse);
    for (int i = 0; i + 8 <= n; i += 8) {
        Store(pixels + i, FillOverEight(Load(pixels + i), addend, inverse));
    }
    Store(pixels + n - 8, last);
}

TV_AVX2 void BlendRowsAvx2(const RowBlend* rows, int count, const FillColor& fill,
                           const MaskColor& mask) {
    const __m256i addend = RepeatPerPixel(fill.addend);
    const __m256i inverse = _mm256_set1_epi16(static_cast<short>(fill.inverse));
    const __m256i channels = RepeatPerPixel(reinterpret_cast<const std::uint16_t*>(mask.channel));
    for (int r = 0; r < count; ++r) {
        const RowBlend& row = rows[r];
        // Weights are indexed from maskBegin, pixels from the start of the row. A weight of 0
        // leaves a byte unchanged, since 16384 >> 15 is 0, so a widened run reaching into the
        // solid range does no harm there.
        MaskRun(row.pixels, row.maskBegin, row.maskEnd, row.weights, channels, mask);
        FillRun(row.pixels, row.solidBegin, row.solidEnd, addend, inverse, fill);
        MaskRun(row.pixels, row.tailBegin, row.tailEnd, row.tailWeights, channels, mask);
    }
}

TV_AVX2 void DiscAreasAlongEdgesAvx2(const double* u, const double* area, const EdgeRun* runs,
                                     int count) {
    for (int r = 0; r < count; ++r) {
        const EdgeRun& run = runs[r];
        // All runs share u and area and start in them at first; each output starts at its own
        // element 0.
        DiscAreasUpToAvx2(u + run.first, area + run.first, run.count, *run.line, run.out);
    }
}

// Reads five edges of each row for four pixels: the differences at k are the left edges, those at
// k + 1 the right ones. At scale 32768 an area of 0.5 gives 16384.5, truncated to 16384, while an
// area of 1 gives 32768.5 and is held at 32767.
TV_AVX2 __m128i AreaWeightsFour(const double* above, const double* below, __m256d factor) {
    const __m256d left = _mm256_sub_pd(_mm256_loadu_pd(below), _mm256_loadu_pd(above));
    const __m256d right = _mm256_sub_pd(_mm256_loadu_pd(below + 1), _mm256_loadu_pd(above + 1));
    const __m256d weight = _mm256_min_pd(
        _mm256_max_pd(
            _mm256_add_pd(_mm256_mul_pd(factor, _mm256_sub_pd(right, left)), Constant(0.5)),
            _mm256_setzero_pd()),
        Constant(32767.0));
    const __m128i words = _mm256_cvttpd_epi32(weight);
    // The values already fit signed 16 bits, so packing changes none of them. Both halves are the
    // same; callers store only the low 64 bits.
    return _mm_packs_epi32(words, words);
}

TV_AVX2 void AreaWeightsAvx2(const double* above, const double* below, int n, double scale,
                             std::int16_t* out) {
    if (n < 4) {
        Sse2Kernels().areaWeights(above, below, n, scale, out);
        return;
    }
    const __m256d factor = Constant(scale);
    // Edge arrays have n + 1 entries, so reading up to index n is in range. With n = 6 this covers
    // pixels 2 to 5 and edges 2 to 6.
    const __m128i last = AreaWeightsFour(above + n - 4, below + n - 4, factor);
    for (int k = 0; k + 4 <= n; k += 4) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k),
                         AreaWeightsFour(above + k, below + k, factor));
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + n - 4), last);
}

// The SSE2 version's steps (see there for why the single-precision quotient is exact) on eight
// pixels, one per 32-bit lane.
template <int kShift>
TV_AVX2 __m256i StraightChannel(__m256i d, __m256i half, __m256 divisor) {
    const __m256i c = _mm256_and_si256(_mm256_srli_epi32(d, kShift), _mm256_set1_epi32(0xFF));
    // c * 256 - c is c * 255, and adding half the alpha makes the truncated quotient round to
    // nearest. The sum is at most 65025 + 127 = 65152, which single precision holds exactly. For c
    // = 50 and alpha 100 it is 12800, giving 128.
    const __m256i numerator = _mm256_add_epi32(_mm256_sub_epi32(_mm256_slli_epi32(c, 8), c), half);
    const __m256 quotient = _mm256_div_ps(_mm256_cvtepi32_ps(numerator), divisor);
    // The cap comes before the conversion and covers channels larger than their alpha, which would
    // otherwise spill past eight bits.
    return _mm256_cvttps_epi32(_mm256_min_ps(quotient, _mm256_set1_ps(255.0f)));
}

// Both factors are at most 255 and the upper half of each lane is 0, so the 16-bit multiply yields
// the full product. Continuing the numbers below, straight 128 at lowered alpha 60 gives x = 7808
// and (7808 + 30) >> 8 = 30.
TV_AVX2 __m256i Remultiply(__m256i straight, __m256i lowered) {
    const __m256i x =
        _mm256_add_epi32(_mm256_mullo_epi16(straight, lowered), _mm256_set1_epi32(128));
    return _mm256_srli_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(x, 8)), 8);
}

TV_AVX2 __m256i LowerAlphaEight(__m256i d, __m256i dabAlpha) {
    const __m256i alpha = _mm256_srli_epi32(d, 24);
    // A pixel whose alpha equals the eraser's is not kept and becomes 0.
    const __m256i keep = _mm256_cmpgt_epi32(alpha, dabAlpha);
    // When no pixel survives, the result is known without the three divisions.
    if (_mm256_movemask_epi8(keep) == 0) {
        return _mm256_setzero_si256();
    }
    // Pixels that are not kept get a lowered alpha of 0, and Remultiply then turns each of their
    // channels into 128 >> 8 = 0, so no further masking is needed.
    const __m256i lowered = _mm256_and_si256(_mm256_sub_epi32(alpha, dabAlpha), keep);
    const __m256i half = _mm256_srli_epi32(alpha, 1);
    // Alpha 0 would make the quotient 0 / 0. A divisor of 1 keeps it finite, and such a pixel is
    // cleared through lowered anyway.
    const __m256 divisor = _mm256_max_ps(_mm256_cvtepi32_ps(alpha), _mm256_set1_ps(1.0f));
    const __m256i blue = Remultiply(StraightChannel<0>(d, half, divisor), lowered);
    const __m256i green = Remultiply(StraightChannel<8>(d, half, divisor), lowered);
    const __m256i red = Remultiply(StraightChannel<16>(d, half, divisor), lowered);
    // Each part is at most 255, so the shifted bytes cannot run into one another.
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi32(lowered, 24), blue),
        _mm256_or_si256(_mm256_slli_epi32(green, 8), _mm256_slli_epi32(red, 16)));
}

// For n not a multiple of 8 the last eight pixels are worked out from their original values
// first and stored after the loop, overwriting the overlap with the same results, so that the
// short rows of small dabs need no pixel-by-pixel tail.
TV_AVX2 void LowerAlphaAvx2(std::uint32_t* pixels, int n, int alpha) {
    if (n < 8) {
        Sse2Kernels().lowerAlpha(pixels, n, alpha);
        return;
    }
    const __m256i dabAlpha = _mm256_set1_epi32(alpha);
    const __m256i last = LowerAlphaEight(Load(pixels + n - 8), dabAlpha);
    for (int i = 0; i + 8 <= n; i += 8) {
        Store(pixels + i, LowerAlphaEight(Load(pixels + i), dabAlpha));
    }
    Store(pixels + n - 8, last);
}

}  // namespace

const BlendKernels& Avx2Kernels() {
    // Filled by position, so the order must follow the members of BlendKernels. Some neighbours,
    // such as imageOver and imageUnder, have the same signature, and swapping them would still
    // compile. Fetching this table runs no AVX2 code; calling its entries does.
    static const BlendKernels kernels = {FillOverAvx2,      MaskOverAvx2,
                                         ImageOverAvx2,     ImageUnderAvx2,
                                         BilinearRowAvx2,   HalfDiscAreasAvx2,
                                         DiscAreasUpToAvx2, AreaWeightsAvx2,
                                         BlendRowsAvx2,     DiscAreasAlongEdgesAvx2,
                                         LowerAlphaAvx2};
    return kernels;
}

}  // namespace tv
