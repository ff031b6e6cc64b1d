#pragma once

#include <cstdint>
#include <vector>

#include "raster/BlendKernels.h"
#include "raster/CoverageRow.h"
#include "raster/DiscArea.h"
#include "raster/Surface.h"

namespace tv {

// Rasterises the ellipse inscribed in a float rectangle, clipped to a surface, row by row.
//
// Anti-aliased, every pixel gets the exact fraction of its area inside the ellipse. Scaling x by
// 1 / rx and y by 1 / ry turns the ellipse into the unit disc and areas by 1 / (rx ry), so with
// F(u, v) the area of the unit disc where s <= u and t <= v (DiscAreaUpTo), pixel
// [i, i+1) x [j, j+1) is covered by rx ry (D(i + 1) - D(i)), D(i) = F(u(i), v(j+1)) -
// F(u(i), v(j)). F needs HalfDiscAreaLeftOf at every column edge u and at the chord ends of every
// row edge v: one batch evaluation per edge serves every pixel. F itself is evaluated once per
// row edge and column edge where a partly covered pixel needs it, that is over the partial runs
// of the two rows the edge separates, for a band of rows at a time. Each row's wholly covered
// span follows from the ellipse's half-width at the row's two edges and needs no area at all.
// Small ellipses, the common brush dab, skip that bookkeeping: F over the whole grid of their
// bounding box costs less than working out where it is needed.
//
// Without anti-aliasing a pixel is inside when its centre is: (i + 1/2 - cx)^2 / rx^2 +
// (j + 1/2 - cy)^2 / ry^2 <= 1.
class EllipseCoverage {
public:
    // Starts the ellipse inscribed in (x, y, w, h), w and h finite and above 0, clipped to
    // [0, width) x [0, height). False when it touches no pixel, or when the working memory for
    // its clipped box cannot be had. That memory grows to the largest box drawn so far and is
    // kept, so a run of dabs allocates only for the first of their size; it never follows the
    // surface's size, which for a tall or wide page would cost per row or column of it.
    bool Begin(double x, double y, double w, double h, int width, int height, bool antiAlias,
               const BlendKernels& kernels);

    // The next row that may hold covered pixels; false after the last one. The coverage stays
    // valid until the next call.
    bool NextRow(CoverageRow* row);

    // For source-over onto a premultiplied target with the kernels, anti-aliased only: the rows
    // of the next band, ready for blendRows at the opacity (0..255), pointing into the target;
    // the count, 0 after the last band. Call it instead of NextRow, not besides. The rows stay
    // valid until the next call.
    int NextBlendRows(Surface& target, int opacity, const RowBlend** rows);

private:
    // Columns of one row: partly covered [begin, fullBegin) and [fullEnd, end), wholly covered
    // [fullBegin, fullEnd).
    struct RowSpan {
        int begin;
        int fullBegin;
        int fullEnd;
        int end;
    };

    // F along one row edge of the band, at column edges [first, first + count) (indices from
    // m_firstColumn); only those the partial runs need hold values.
    struct EdgeValues {
        int first;
        const double* values;
    };

    // A band holds at most this many row edges, and F over at most this many column edges
    // unless a single pair of edges needs more.
    static constexpr int kBandEdges = 33;
    static constexpr int kBandAreas = 4096;
    // A band's kernel weights, unless a single row needs more.
    static constexpr int kBandWeights = 8192;
    // Column edges between the two partial runs below which F is evaluated straight across.
    static constexpr int kRunGap = 8;
    // Wholly covered spans at least this long are blended as a solid span; shorter ones go with
    // the partly covered pixels into one weighted run.
    static constexpr int kSolidSpan = 16;
    // The kernels' vector width in pixels: weighted runs are widened to whole vectors, the added
    // pixels weighing 0, so the kernels need no tail handling.
    static constexpr int kVectorPixels = 8;

    // Bounding boxes up to this size in both directions take the grid path.
    static constexpr int kGridSize = 32;

    // Room for a clipped box of this many column and row edges; false when memory runs out.
    bool MakeRoom(int columnEdges, int rowEdges);
    void PrepareEdges(const BlendKernels& kernels);
    void PrepareSpans();
    int GridBlendRows(Surface& target, double scale);
    void PrepareBand(int firstRow);
    // F differences across row `row` from column edge `from` on: below - above.
    const double* Above(int row, int from) const;
    const double* Below(int row, int from) const;
    void NextExactRow(CoverageRow* row);
    void NextSampledRow(CoverageRow* row);
    void FillCoverage(int row, int from, int to, int origin);
    // A run of whole vectors around columns [begin, end) inside the row where that fits, its
    // weights 0 outside [begin, end); returns the weights and sets the window.
    std::int16_t* StartWindow(int begin, int end, int* windowBegin, int* windowEnd);
    void BuildBlendRow(Surface& target, int row, double scale, std::int16_t fullWeight,
                       RowBlend* blend);
    int FloorColumn(double column) const;
    int CeilColumn(double column) const;

    double m_cx = 0;
    double m_cy = 0;
    double m_rx = 0;
    double m_ry = 0;
    int m_width = 0;
    int m_firstColumn = 0;
    int m_endColumn = 0;
    int m_firstRow = 0;
    int m_nextRow = 0;
    int m_endRow = 0;
    bool m_antiAlias = true;
    bool m_spansReady = false;
    const BlendKernels* m_kernels = nullptr;
    // Per column edge from m_firstColumn: u and HalfDiscAreaLeftOf(u), computed in one batch with
    // the row edges' chord ends (m_batchInput, m_batchArea).
    std::vector<double> m_batchInput;
    std::vector<double> m_batchArea;
    // Per row edge from m_firstRow, and per row its spans.
    std::vector<DiscChordLine> m_lines;
    std::vector<RowSpan> m_spans;
    // The current band: row edges [m_bandFirstEdge, m_bandFirstEdge + m_bandEdges).
    int m_bandFirstEdge = 0;
    int m_bandEdges = 0;
    std::vector<EdgeValues> m_edgeValues;
    std::vector<EdgeRun> m_bandRuns;
    std::vector<double> m_bandAreas;
    std::vector<float> m_coverage;
    std::vector<RowBlend> m_blendRows;
    std::vector<std::int16_t> m_weights;
    std::size_t m_weightsUsed = 0;
};

}  // namespace tv
