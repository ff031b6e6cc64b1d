// The plain C++ versions of the inner loops: the reference the SIMD versions must match byte for
// byte, and the kernels used on processors without them.

#include "raster/BlendKernels.h"
#include "raster/DiscArea.h"

namespace tv {

namespace {

// Index 0 is blue and 3 is alpha, the lowest byte first. The result is a signed int so that
// callers can subtract channels and go below zero.
int ByteOf(std::uint32_t pixel, int index) {
    return static_cast<int>((pixel >> (8 * index)) & 0xFF);
}

// Two channels of a pixel sit in one word, 16 bits apart (blue and red, or green and alpha), so
// one multiplication serves both: each product stays below 65536 and no carry crosses over.
void FillOverScalar(std::uint32_t* pixels, int n, const FillColor& color) {
    // The loop adds no rounding term of its own, unlike PremultipliedOver, so any rounding has to
    // be in addend already.
    const std::uint32_t addendLow = color.addend[0] | static_cast<std::uint32_t>(color.addend[2])
                                                          << 16;
    const std::uint32_t addendHigh = color.addend[1] | static_cast<std::uint32_t>(color.addend[3])
                                                           << 16;
    const std::uint32_t inverse = color.inverse;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t d = pixels[i];
        std::uint32_t low = (d & 0x00FF00FF) * inverse + addendLow;
        std::uint32_t high = ((d >> 8) & 0x00FF00FF) * inverse + addendHigh;
        // Divides both lanes by 255 as (x + (x >> 8)) >> 8. The inner mask drops the upper lane's
        // low byte, which the shift moves into the lower lane. A channel of 200 with inverse 127
        // and addend 128 gives x = 25528, then 25627 >> 8 = 100.
        low = ((low + ((low >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
        high = ((high + ((high >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
        pixels[i] = low | high << 8;
    }
}

void MaskOverScalar(std::uint32_t* pixels, int n, const std::int16_t* weight,
                    const MaskColor& color) {
    for (int i = 0; i < n; ++i) {
        const int k = weight[i];
        const std::uint32_t d = pixels[i];
        std::uint32_t out = 0;
        for (int c = 0; c < 4; ++c) {
            const int channel = ByteOf(d, c);
            // A weight of 32767 still reaches the target exactly: from 0 to 255 the sum is
            // 8371969, and >> 15 gives 255. Weights from 0 to 32767 keep the result between
            // channel and target, so it needs no clamp before packing.
            const int mixed = channel + (((color.channel[c] - channel) * k + 16384) >> 15);
            out |= static_cast<std::uint32_t>(mixed) << (8 * c);
        }
        pixels[i] = out;
    }
}

void ImageOverScalar(std::uint32_t* pixels, const std::uint32_t* source, int n) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t s = source[i];
        // Both shortcuts give what PremultipliedOver would. They have to, because the SSE2 loop
        // takes them only when four neighbouring pixels agree and sends mixed groups through the
        // full formula.
        if (s == 0) {
            continue;
        }
        pixels[i] = (s >> 24) == 255 ? s : PremultipliedOver(pixels[i], s);
    }
}

void ImageUnderScalar(std::uint32_t* pixels, const std::uint32_t* source, int n) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t top = pixels[i];
        if ((top >> 24) == 255 || source[i] == 0) {
            continue;
        }
        // The arguments are swapped compared with ImageOverScalar: the existing pixel is laid over
        // the source, and the result replaces it.
        pixels[i] = top == 0 ? source[i] : PremultipliedOver(source[i], top);
    }
}

// The shift rounds down, also for negative differences, and MixLanes in the SSE2 version depends
// on the same rounding.
int Mix(int a, int b, int weight) { return a + (((b - a) * weight) >> 15); }

void BilinearRowScalar(std::uint32_t* out, int n, const BilinearRow& row) {
    for (int i = 0; i < n; ++i) {
        // All four neighbours are read whatever the weights are, so both column indices must be
        // valid even where a weight is 0.
        const std::uint32_t p00 = row.row0[row.column0[i]];
        const std::uint32_t p01 = row.row0[row.column1[i]];
        const std::uint32_t p10 = row.row1[row.column0[i]];
        const std::uint32_t p11 = row.row1[row.column1[i]];
        std::uint32_t pixel = 0;
        for (int c = 0; c < 4; ++c) {
            // Six fraction bits survive both mixes. The largest value is 255 * 64 = 16320, whose
            // double still fits the signed 16-bit lanes of the SSE2 version.
            const int left = Mix(ByteOf(p00, c) << 6, ByteOf(p10, c) << 6, row.rowWeight);
            const int right = Mix(ByteOf(p01, c) << 6, ByteOf(p11, c) << 6, row.rowWeight);
            // Rounding happens once, here. Halfway between 100 and 51, the mix of 6400 and 3264 is
            // 4832, and (4832 + 32) >> 6 gives 76.
            const int mixed = (Mix(left, right, row.columnWeight[i]) + 32) >> 6;
            pixel |= static_cast<std::uint32_t>(mixed) << (8 * c);
        }
        out[i] = pixel;
    }
}

void HalfDiscAreasScalar(const double* u, double* area, int n) {
    for (int i = 0; i < n; ++i) {
        area[i] = HalfDiscAreaLeftOf(u[i]);
    }
}

void DiscAreasUpToScalar(const double* u, const double* area, int n, const DiscChordLine& line,
                         double* out) {
    for (int i = 0; i < n; ++i) {
        out[i] = DiscAreaUpTo(u[i], area[i], line);
    }
}

void BlendRowsScalar(const RowBlend* rows, int count, const FillColor& fill,
                     const MaskColor& mask) {
    for (int r = 0; r < count; ++r) {
        const RowBlend& row = rows[r];
        if (row.maskEnd > row.maskBegin) {
            // Weights count from the start of the range, not of the row: with maskBegin 5,
            // weights[0] belongs to pixels[5]. The tail follows the same rule.
            MaskOverScalar(row.pixels + row.maskBegin, row.maskEnd - row.maskBegin, row.weights,
                           mask);
        }
        if (row.solidEnd > row.solidBegin) {
            FillOverScalar(row.pixels + row.solidBegin, row.solidEnd - row.solidBegin, fill);
        }
        if (row.tailEnd > row.tailBegin) {
            MaskOverScalar(row.pixels + row.tailBegin, row.tailEnd - row.tailBegin, row.tailWeights,
                           mask);
        }
    }
}

void DiscAreasAlongEdgesScalar(const double* u, const double* area, const EdgeRun* runs,
                               int count) {
    for (int r = 0; r < count; ++r) {
        const EdgeRun& run = runs[r];
        // Only the inputs are offset by run.first; run.out[0] receives the result for
        // u[run.first].
        DiscAreasUpToScalar(u + run.first, area + run.first, run.count, *run.line, run.out);
    }
}

void AreaWeightsScalar(const double* above, const double* below, int n, double scale,
                       std::int16_t* out) {
    for (int k = 0; k < n; ++k) {
        // Reads n + 1 entries of above and below for n weights. Each entry is a running area, so
        // subtracting neighbouring strips leaves column k alone: strips of 0.3 and 0.6 give 0.3,
        // before scaling.
        const double left = below[k] - above[k];
        const double right = below[k + 1] - above[k + 1];
        out[k] = WeightOfArea(scale * (right - left));
    }
}

// Unpremultiply and Premultiply round as lowerAlpha's formula says.
void LowerAlphaScalar(std::uint32_t* pixels, int n, int alpha) {
    const std::uint32_t lowered = static_cast<std::uint32_t>(alpha) << 24;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t pixel = pixels[i];
        // The comparison guarantees that the subtraction borrows nothing and changes only the top
        // byte. Lowering alpha 200 by 50 turns a stored channel of 100 into straight 128, then
        // into 75 under alpha 150.
        pixels[i] = AlphaOf(pixel) > alpha ? Premultiply(Unpremultiply(pixel) - lowered) : 0;
    }
}

}  // namespace

std::uint32_t PremultipliedOver(std::uint32_t destination, std::uint32_t source) {
    const int inverse = 255 - static_cast<int>(source >> 24);
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const int t = ByteOf(destination, c) * inverse + 128;
        // The cap matters when a source channel exceeds its alpha; it matches the saturating add
        // in ImageOverFour.
        const int sum = ByteOf(source, c) + ((t + (t >> 8)) >> 8);
        out |= static_cast<std::uint32_t>(sum > 255 ? 255 : sum) << (8 * c);
    }
    return out;
}

const BlendKernels& ScalarKernels() {
    // The entries are positional. ImageOverScalar and ImageUnderScalar share a signature, so
    // swapping them would still compile.
    static const BlendKernels kernels = {FillOverScalar,      MaskOverScalar,
                                         ImageOverScalar,     ImageUnderScalar,
                                         BilinearRowScalar,   HalfDiscAreasScalar,
                                         DiscAreasUpToScalar, AreaWeightsScalar,
                                         BlendRowsScalar,     DiscAreasAlongEdgesScalar,
                                         LowerAlphaScalar};
    return kernels;
}

}  // namespace tv
