#pragma once

#include <cstdint>

#include "raster/Color.h"
#include "raster/DiscArea.h"

namespace tv {

// The inner loops of the raster core, in a plain C++ version and SIMD versions chosen at run
// time. Every version computes the same integer formulas, so they give the same bytes; only
// their speed differs. Pixels are 32-bit words whose bytes are blue, green, red, alpha.

enum class SimdLevel { Scalar, Sse2, Avx2 };

// One straight colour at a uniform opacity a (0..255) for fillOver. Per byte of the pixel
// (blue, green, red, alpha) addend holds channel * a + 128, with 255 standing for the alpha
// channel's value; inverse is 255 - a. The result per byte is t / 255 rounded to nearest, with
// t = channel * a + destination * (255 - a), computed as (t + 128 + ((t + 128) >> 8)) >> 8.
struct FillColor {
    std::uint16_t addend[4];
    std::uint16_t inverse;
};

// One straight colour for maskOver, per byte of the pixel (blue, green, red, and 255 for alpha).
struct MaskColor {
    std::int16_t channel[4];
};

// A row of a bilinear draw: output pixel i mixes source columns column0[i] and column1[i] of
// rows row0 and row1 (premultiplied), with weights in 1/32768: columnWeight[i] towards column1,
// rowWeight towards row1. Channels are held as value * 64 while mixing; each mix step is
// a + ((b - a) * weight >> 15) with an arithmetic shift, and the result is (h + 32) >> 6.
struct BilinearRow {
    const std::uint32_t* row0;
    const std::uint32_t* row1;
    int rowWeight;
    const std::int32_t* column0;
    const std::int32_t* column1;
    const std::int16_t* columnWeight;
};

// One row of a shape for blendRows, column indices relative to pixels: first [maskBegin,
// maskEnd) is blended as maskOver with weights[i - maskBegin], then [solidBegin, solidEnd) as
// fillOver, then [tailBegin, tailEnd) as maskOver with tailWeights[i - tailBegin]. The ranges may
// overlap where the weights are 0; the order makes that harmless.
struct RowBlend {
    std::uint32_t* pixels;
    const std::int16_t* weights;
    const std::int16_t* tailWeights;
    int maskBegin;
    int maskEnd;
    int solidBegin;
    int solidEnd;
    int tailBegin;
    int tailEnd;
};

// One run of DiscAreaUpTo along a row edge of an ellipse: out[k] for the column edges
// first + k, k < count.
struct EdgeRun {
    const DiscChordLine* line;
    int first;
    int count;
    double* out;
};

// maskOver's weight from an area times scale: round to nearest, held to 0..32767.
inline std::int16_t WeightOfArea(double scaled) {
    return static_cast<std::int16_t>(disc_area::Min(disc_area::Max(scaled + 0.5, 0.0), 32767.0));
}

struct BlendKernels {
    // Source-over of one colour at uniform opacity onto n premultiplied pixels (see FillColor).
    void (*fillOver)(std::uint32_t* pixels, int n, const FillColor& color);
    // Source-over of one colour with an opacity per pixel, weight[i] in 0..32767 (1/32768 units):
    // each byte becomes d + (((c - d) * weight + 16384) >> 15), arithmetic shift.
    void (*maskOver)(std::uint32_t* pixels, int n, const std::int16_t* weight,
                     const MaskColor& color);
    // Premultiplied source over premultiplied destination: each byte becomes
    // min(255, s + round(d * (255 - source alpha) / 255)).
    void (*imageOver)(std::uint32_t* pixels, const std::uint32_t* source, int n);
    // The same with the roles swapped: the pixels drawn over the source, the result kept in the
    // pixels. The bytes are those of copying the source and drawing the pixels over it.
    void (*imageUnder)(std::uint32_t* pixels, const std::uint32_t* source, int n);
    // n premultiplied pixels of a bilinear draw (see BilinearRow).
    void (*bilinearRow)(std::uint32_t* out, int n, const BilinearRow& row);
    // area[i] = HalfDiscAreaLeftOf(u[i]) for u[i] in [-1, 1], bit for bit the same in every
    // version.
    void (*halfDiscAreas)(const double* u, double* area, int n);
    // out[i] = DiscAreaUpTo(u[i], area[i], line), bit for bit the same in every version.
    void (*discAreasUpTo)(const double* u, const double* area, int n, const DiscChordLine& line,
                          double* out);
    // maskOver weights of n pixels from F along their row's top and bottom edges at the n + 1
    // column edges: out[k] = min(32767, max(0, scale * ((below[k + 1] - above[k + 1]) -
    // (below[k] - above[k])) + 0.5)), truncated; bit for bit the same in every version.
    void (*areaWeights)(const double* above, const double* below, int n, double scale,
                        std::int16_t* out);
    // Many rows in one call, so that a shape costs one call per band of rows (see RowBlend).
    void (*blendRows)(const RowBlend* rows, int count, const FillColor& fill,
                      const MaskColor& mask);
    // discAreasUpTo for each run, u and area indexed by column edge.
    void (*discAreasAlongEdges)(const double* u, const double* area, const EdgeRun* runs,
                                int count);
    // The eraser on n premultiplied pixels, alpha in 0..255: a pixel of alpha A above alpha keeps
    // its straight colour at alpha A - alpha, every other pixel becomes 0. Per colour channel c
    // that is s = min(255, (c * 255 + A / 2) / A) in integers, then s * (A - alpha) / 255 rounded
    // to nearest: the rounding of Unpremultiply followed by Premultiply, so the bytes are those
    // of erasing the straight pixels and storing them again.
    void (*lowerAlpha)(std::uint32_t* pixels, int n, int alpha);
};

// Premultiplied source over premultiplied destination, one pixel, as imageOver rounds it.
std::uint32_t PremultipliedOver(std::uint32_t destination, std::uint32_t source);

// The constants of fillOver and maskOver for a straight colour at opacity (0..255).
FillColor MakeFillColor(Color color, int opacity);
MaskColor MakeMaskColor(Color color);

// maskOver's weight for a coverage in [0, 1] at opacity: round(coverage * opacity * 32768 / 255),
// at most 32767.
inline double WeightScale(int opacity) { return opacity * 32768.0 / 255.0; }
std::int16_t FullWeight(int opacity);

// The kernels in use: the best the processor supports unless a test chose others.
const BlendKernels& ActiveKernels();
SimdLevel ActiveSimdLevel();
// The best level this processor supports.
SimdLevel BestSimdLevel();
// Chooses the kernels; false (and no change) when the processor lacks the level.
bool SelectSimdLevel(SimdLevel level);

// The versions themselves, for the dispatcher. The SIMD ones exist only on x86-64.
const BlendKernels& ScalarKernels();
#if defined(__x86_64__)
const BlendKernels& Sse2Kernels();
const BlendKernels& Avx2Kernels();
#endif

}  // namespace tv
