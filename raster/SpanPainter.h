#pragma once

#include <array>
#include <cstdint>

#include "raster/BlendKernels.h"
#include "raster/CoverageRow.h"
#include "raster/DrawAgent.h"
#include "raster/PixelMath.h"

namespace tv {

class Surface;

// Paints one solid colour onto a surface span by span, for the shape fills and outlines. The
// common case, source-over onto a premultiplied surface, goes through the blend kernels with
// integer maths; the other cases composite each pixel exactly.
class SpanPainter {
public:
    // Paints the straight colour with the mode onto the target from now on.
    void Begin(Surface* target, Color color, CompositingMode mode, const BlendKernels& kernels);

    // Columns [begin, end) of row y, wholly covered. The columns lie inside the target.
    void FillSpan(int y, int begin, int end);

    // Columns [begin, end) of row y, column i covered by the fraction coverage[i - begin].
    void BlendRun(int y, int begin, int end, const float* coverage);

    // Every partly and wholly covered column of a rasterised row.
    void PaintRow(const CoverageRow& row);

private:
    // The blend kernels' vector width in pixels: weighted runs are widened to whole vectors.
    static constexpr int kVectorPixels = 8;
    // Weighted runs are blended this many pixels at a time, a whole number of vectors.
    static constexpr int kPiecePixels = 512;

    void BlendPiece(std::uint32_t* pixels, int begin, int end, const float* coverage);

    Surface* m_target = nullptr;
    const BlendKernels* m_kernels = nullptr;
    CompositingMode m_mode = CompositingMode::SourceOver;
    bool m_kernelPath = false;
    int m_alpha = 0;
    // A wholly covered pixel becomes this value: under source-copy always, and under
    // source-over when the colour is opaque.
    std::uint32_t m_solidValue = 0;
    FillColor m_fill{};
    MaskColor m_mask{};
    double m_weightScale = 0;
    ExactPixel m_exact{};
    std::array<std::int16_t, kPiecePixels> m_weights{};
};

}  // namespace tv
