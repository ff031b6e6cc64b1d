/*
 * Blends one colour into rows of pixels, from whole spans or from fractions of coverage. Begin
 * must come first: it works out the colour in the forms the different paths need, and later calls
 * reuse them. PaintRow splits a row into a partly covered left run, a full middle and a right run;
 * BlendRun cuts its run into pieces for BlendPiece when the kernels apply.
 */
#include "raster/SpanPainter.h"

#include <algorithm>

#include "raster/Surface.h"

namespace tv {

void SpanPainter::Begin(Surface* target, Color color, CompositingMode mode,
                        const BlendKernels& kernels) {
    // Both pointers are kept but not owned, so target and kernels must outlive the painting.
    m_target = target;
    m_kernels = &kernels;
    m_mode = mode;
    m_alpha = AlphaOf(color);
    m_kernelPath = mode == CompositingMode::SourceOver && target->IsPremultiplied();
    m_solidValue = target->IsPremultiplied() ? Premultiply(color) : color;
    m_exact = ExactFromStraight(color);
    m_fill = MakeFillColor(color, m_alpha);
    m_mask = MakeMaskColor(color);
    m_weightScale = WeightScale(m_alpha);
}

void SpanPainter::FillSpan(int y, int begin, int end) {
    if (begin >= end) {
        return;
    }
    std::uint32_t* pixels = m_target->ScanLine(y) + begin;
    const int n = end - begin;
    // Tested before alpha 0, because source-copy with a transparent colour still has to overwrite
    // the pixels.
    if (m_mode == CompositingMode::SourceCopy || m_alpha == 255) {
        std::fill_n(pixels, n, m_solidValue);
    } else if (m_alpha == 0) {
        return;
    } else if (m_kernelPath) {
        m_kernels->fillOver(pixels, n, m_fill);
    } else {
        for (int i = 0; i < n; ++i) {
            pixels[i] = CompositeExact(pixels[i], m_target->Format(), m_exact, 1.0, m_mode);
        }
    }
}

void SpanPainter::BlendRun(int y, int begin, int end, const float* coverage) {
    if (begin >= end || (m_alpha == 0 && m_mode == CompositingMode::SourceOver)) {
        return;
    }
    std::uint32_t* pixels = m_target->ScanLine(y);
    if (!m_kernelPath) {
        for (int i = begin; i < end; ++i) {
            const float c = coverage[i - begin];
            if (c > 0) {
                pixels[i] = CompositeExact(pixels[i], m_target->Format(), m_exact, c, m_mode);
            }
        }
        return;
    }
    // In pieces of whole vectors, so the weights need no more room than one piece whatever the
    // run's length.
    for (int pieceBegin = begin; pieceBegin < end; pieceBegin += kPiecePixels) {
        const int pieceEnd = std::min(end, pieceBegin + kPiecePixels);
        BlendPiece(pixels, pieceBegin, pieceEnd, coverage + (pieceBegin - begin));
    }
}

// Widened to whole vectors where the row allows; the added pixels get weight 0, which leaves
// them unchanged.
void SpanPainter::BlendPiece(std::uint32_t* pixels, int begin, int end, const float* coverage) {
    const int width = m_target->Width();
    // A run at columns 97 to 99 of a 100-pixel row is padded from 3 to 8 and its window moved back
    // to 92, so it does not pass the row's end. In a row narrower than the padded length the run
    // stays as it is.
    const int padded = (end - begin + kVectorPixels - 1) / kVectorPixels * kVectorPixels;
    const int windowBegin = padded <= width ? std::min(begin, width - padded) : begin;
    const int windowEnd = padded <= width ? windowBegin + padded : end;
    for (int i = windowBegin; i < windowEnd; ++i) {
        const float c = i >= begin && i < end ? coverage[i - begin] : 0.0f;
        // Adding 0.5 makes the cast round to nearest, and the cap keeps the weight within int16_t.
        const double weight = std::min(c * m_weightScale + 0.5, 32767.0);
        m_weights[i - windowBegin] = static_cast<std::int16_t>(weight);
    }
    m_kernels->maskOver(pixels + windowBegin, windowEnd - windowBegin, m_weights.data(), m_mask);
}

void SpanPainter::PaintRow(const CoverageRow& row) {
    BlendRun(row.y, row.begin, row.fullBegin, row.coverage);
    FillSpan(row.y, row.fullBegin, row.fullEnd);
    // Coverage counts from row.begin: with begin 10 and fullEnd 20, the right run starts at entry
    // 10.
    BlendRun(row.y, row.fullEnd, row.end, row.coverage + (row.fullEnd - row.begin));
}

}  // namespace tv
