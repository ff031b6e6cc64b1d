/*
 * Works out how much of each pixel an ellipse covers and hands it out in row order, as float
 * coverage or as 16-bit weights with the opacity already in them. Begin clips the box, sizes the
 * buffers and, when smoothing, maps the pixel edges onto the unit disc. A pixel's area is then rx
 * * ry times a difference of F, the disc area left of and above a point, at its four corners; F is
 * evaluated for a band of row edges at once, so neighbouring rows share an edge. NextRow and
 * NextBlendRows advance the same row counter, and NextBlendRows needs a Begin with smoothing on.
 * What they return points into buffers that later calls overwrite.
 */
#include "raster/EllipseCoverage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace tv {

namespace {

// floor(value) and ceil(value) held to [low, high], for low >= 0, without branches or the
// library calls (which the x86-64 baseline does not inline).
int FloorInRange(double value, int low, int high) {
    // After the clamp the value is not negative, so the cast's truncation is a floor. Clamping
    // first also keeps huge coordinates within the range of the cast.
    return static_cast<int>(std::min(std::max(value, static_cast<double>(low)), 1.0 * high));
}

int CeilInRange(double value, int low, int high) {
    const double held = std::min(std::max(value, static_cast<double>(low)), 1.0 * high);
    const int truncated = static_cast<int>(held);
    // 3.2 truncates to 3, which is less, and becomes 4; 3.0 stays 3.
    return truncated + (truncated < held ? 1 : 0);
}

// A weight from scale times an area difference: the product lies within rounding noise of
// [0, 32768], so truncation and integer clamps give WeightOfArea's value, without branches.
std::int16_t WeightOf(double scaled) {
    // Adding a half rounds to nearest. A full 32768 does not fit in a signed 16-bit weight and is
    // held to 32767; slight negatives from rounding end at 0.
    const int truncated = static_cast<int>(scaled + 0.5);
    return static_cast<std::int16_t>(std::max(0, std::min(truncated, 32767)));
}

// Asks for the cache lines of columns [begin, end) of a row while the band's weights are worked
// out, so that the blend, coming later, does not wait on memory at every row.
void PrefetchRow(const std::uint32_t* row, int begin, int end) {
    // Sixteen 4-byte pixels make 64 bytes, the usual cache line.
    constexpr int kLinePixels = 16;
    for (int i = begin; i < end; i += kLinePixels) {
        __builtin_prefetch(row + i, 1);
    }
    // A row need not start on a line boundary, so the strides can step over the line that holds
    // the last pixel. The span must not be empty, or this would name a pixel before it.
    __builtin_prefetch(row + end - 1, 1);
}

}  // namespace

bool EllipseCoverage::MakeRoom(int columnEdges, int rowEdges) {
    const auto columns = static_cast<std::size_t>(columnEdges);
    const auto rows = static_cast<std::size_t>(rowEdges);
    // Buffers grow and never shrink, so a repeated shape of the same size allocates nothing.
    // Growing may move a buffer, so pointers into them are taken only after MakeRoom.
    const auto grow = [](auto& values, std::size_t size) {
        if (values.size() < size) {
            values.resize(size);
        }
    };
    try {
        // Column edges and row edges share one batch, columns first, so the two counts are added.
        grow(m_batchInput, columns + rows);
        grow(m_batchArea, columns + rows);
        grow(m_lines, rows);
        grow(m_spans, rows);
        grow(m_edgeValues, kBandEdges);
        // PrepareBand splits an edge into at most two runs.
        grow(m_bandRuns, 2 * kBandEdges);
        // Two edges over all column edges always fit.
        grow(m_bandAreas, std::max<std::size_t>(kBandAreas, 2 * columns));
        grow(m_coverage, columns);
        // A band of n edges bounds n - 1 rows.
        grow(m_blendRows, kBandEdges - 1);
        // A row needs at most two windows of the box's width rounded up to whole vectors.
        grow(m_weights, kBandWeights + 2 * (columns + kVectorPixels));
    } catch (const std::bad_alloc&) {
        // Buffers that did grow stay usable; Begin passes the failure on and the shape is left
        // out.
        return false;
    }
    return true;
}

bool EllipseCoverage::Begin(double x, double y, double w, double h, int width, int height,
                            bool antiAlias, const BlendKernels& kernels) {
    // The size must be above zero, as the radii become divisors. The kernels are kept by pointer
    // and have to stay alive until the last row is taken.
    m_rx = w / 2;
    m_ry = h / 2;
    m_cx = x + m_rx;
    m_cy = y + m_ry;
    m_width = width;
    m_antiAlias = antiAlias;
    m_kernels = &kernels;
    // The box is widened to whole pixels and cut to the target: x = 1.3 and w = 2 give columns [1,
    // 4).
    m_firstColumn = FloorInRange(x, 0, width);
    m_endColumn = CeilInRange(x + w, 0, width);
    m_firstRow = FloorInRange(y, 0, height);
    m_endRow = CeilInRange(y + h, 0, height);
    m_nextRow = m_firstRow;
    // An empty band makes the first row asked for fail the band test, which prepares a real one;
    // values left from an earlier ellipse are thus not read.
    m_bandFirstEdge = 0;
    m_bandEdges = 0;
    m_spansReady = false;
    // n columns have n + 1 edges, hence the + 1. The emptiness tests come first so that MakeRoom
    // is not given a negative count.
    if (m_firstColumn >= m_endColumn || m_firstRow >= m_endRow ||
        !MakeRoom(m_endColumn - m_firstColumn + 1, m_endRow - m_firstRow + 1)) {
        return false;
    }
    if (antiAlias) {
        PrepareEdges(kernels);
    }
    return true;
}

// Held to the clipped box, so that spans built from it index the edge arrays without further
// checks.
int EllipseCoverage::FloorColumn(double column) const {
    return FloorInRange(column, m_firstColumn, m_endColumn);
}

int EllipseCoverage::CeilColumn(double column) const {
    return CeilInRange(column, m_firstColumn, m_endColumn);
}

void EllipseCoverage::PrepareEdges(const BlendKernels& kernels) {
    const int columnEdges = m_endColumn - m_firstColumn + 1;
    const int rowEdges = m_endRow - m_firstRow + 1;
    double* input = m_batchInput.data();
    const double columnScale = 1 / m_rx;
    const double rowScale = 1 / m_ry;
    for (int k = 0; k < columnEdges; ++k) {
        // Column edge c becomes u = (c - cx) / rx. The widened box can reach past the disc, so u
        // is held to [-1, 1]: with cx = 2.3 and rx = 1, edge 1 gives -1.3 and is stored as -1.
        input[k] = std::min(std::max((m_firstColumn + k - m_cx) * columnScale, -1.0), 1.0);
    }
    // The half-chords follow the column edges in the same array, so a single kernel call yields
    // the areas for both.
    double* halfChords = input + columnEdges;
    for (int k = 0; k < rowEdges; ++k) {
        // Without the clamp an edge outside the disc would put a negative number under the square
        // root below.
        const double v = std::min(std::max((m_firstRow + k - m_cy) * rowScale, -1.0), 1.0);
        halfChords[k] = std::sqrt((1 - v) * (1 + v));
        m_lines[k].v = v;
        m_lines[k].halfChord = halfChords[k];
        m_lines[k].capFactor = v > 0 ? 2 : 0;
    }
    kernels.halfDiscAreas(input, m_batchArea.data(), columnEdges + rowEdges);
    const double* chordAreas = m_batchArea.data() + columnEdges;
    for (int k = 0; k < rowEdges; ++k) {
        m_lines[k].areaAtRight = chordAreas[k];
        // The disc's symmetry gives the left area from the right one, which saves a second
        // evaluation.
        m_lines[k].areaAtLeft = disc_area::kHalfPi - chordAreas[k];
    }
}

void EllipseCoverage::PrepareSpans() {
    const int rowEdges = m_endRow - m_firstRow + 1;
    // Done once per ellipse and only when rows need spans; the small-grid path does without them.
    m_spansReady = true;
    // The half-width is largest at the centre line and shrinks monotonically away from it, so
    // within a row it is smallest at one of the row's edges, and a pixel is wholly inside when
    // its four corners are.
    for (int row = 0; row + 1 < rowEdges; ++row) {
        const DiscChordLine& top = m_lines[row];
        const DiscChordLine& bottom = m_lines[row + 1];
        const double inner = m_rx * std::min(top.halfChord, bottom.halfChord);
        // A row that the centre line crosses reaches the full radius between its edges, where
        // neither edge's chord shows it.
        const double outer =
            top.v < 0 && bottom.v > 0 ? m_rx : m_rx * std::max(top.halfChord, bottom.halfChord);
        RowSpan& span = m_spans[row];
        span.begin = FloorColumn(m_cx - outer);
        span.end = std::max(span.begin, CeilColumn(m_cx + outer));
        span.fullBegin = std::max(span.begin, CeilColumn(m_cx - inner));
        span.fullEnd = std::min(span.end, FloorColumn(m_cx + inner));
        // No pixel is wholly inside, so the full part shrinks to nothing at begin and [fullEnd,
        // end) becomes the whole row, all partly covered. With cx = 2.3 and inner = 0.4 both full
        // bounds are 2.
        if (span.fullEnd <= span.fullBegin) {
            span.fullBegin = span.begin;
            span.fullEnd = span.begin;
        }
    }
}

// Evaluates F along the row edges from firstRow's top on, as many as a band holds: each edge
// over the partial runs of the rows above and below it, in one run across when the wholly
// covered gap between them is short.
void EllipseCoverage::PrepareBand(int firstRow) {
    if (!m_spansReady) {
        PrepareSpans();
    }
    const int rows = m_endRow - m_firstRow;
    // From firstRow on, rows + 1 - firstRow edges are left, the last row's bottom edge included.
    const int maxEdges = std::min(kBandEdges, rows + 1 - firstRow);
    const std::size_t capacity = m_bandAreas.size();
    std::size_t used = 0;
    int runs = 0;
    int edges = 0;
    for (; edges < maxEdges; ++edges) {
        const int edge = firstRow + edges;
        // The first edge has no row above it and the last none below, so each uses its one
        // neighbour twice.
        const RowSpan& above = m_spans[std::max(edge - 1, 0)];
        const RowSpan& below = m_spans[std::min(edge, rows - 1)];
        const int first = std::min(above.begin, below.begin) - m_firstColumn;
        const int last = std::max(above.end, below.end) - m_firstColumn;
        const int count = last - first + 1;
        // Two edges are taken regardless, since one row needs both; MakeRoom has reserved space
        // for two of full width. Later edges must fit in what is left.
        if (edges >= 2 && used + count > capacity) {
            break;
        }
        double* values = m_bandAreas.data() + used;
        used += count;
        m_edgeValues[edges] = EdgeValues{first, values};
        const DiscChordLine* line = &m_lines[edge];
        // Edge fullBegin is still the right corner of the last partial pixel, and edge fullEnd the
        // left corner of the first one after the gap, so the gap starts one later and ends one
        // earlier. Full columns [5, 12) leave edges 6 to 11 unneeded.
        const int gapFirst = std::max(above.fullBegin, below.fullBegin) + 1 - m_firstColumn;
        const int gapLast = std::min(above.fullEnd, below.fullEnd) - 1 - m_firstColumn;
        if (gapLast - gapFirst < kRunGap) {
            m_bandRuns[runs++] = EdgeRun{line, first, count, values};
        } else {
            m_bandRuns[runs++] = EdgeRun{line, first, gapFirst - first, values};
            // The second run keeps its place in the edge's array, so values[k] still belongs to
            // edge first + k. The slots of the gap are not written and must not be read.
            m_bandRuns[runs++] =
                EdgeRun{line, gapLast + 1, last - gapLast, values + (gapLast + 1 - first)};
        }
    }
    m_kernels->discAreasAlongEdges(m_batchInput.data(), m_batchArea.data(), m_bandRuns.data(),
                                   runs);
    m_bandFirstEdge = firstRow;
    m_bandEdges = edges;
}

// Here row counts from m_firstRow while from is a target column. The row must lie in the prepared
// band, and from within the stretch its top edge was evaluated over.
const double* EllipseCoverage::Above(int row, int from) const {
    const EdgeValues& edge = m_edgeValues[row - m_bandFirstEdge];
    return edge.values + (from - m_firstColumn - edge.first);
}

const double* EllipseCoverage::Below(int row, int from) const {
    const EdgeValues& edge = m_edgeValues[row + 1 - m_bandFirstEdge];
    return edge.values + (from - m_firstColumn - edge.first);
}

bool EllipseCoverage::NextRow(CoverageRow* row) {
    if (m_nextRow >= m_endRow) {
        return false;
    }
    if (m_antiAlias && !m_spansReady) {
        PrepareSpans();
    }
    if (m_antiAlias) {
        NextExactRow(row);
    } else {
        NextSampledRow(row);
    }
    ++m_nextRow;
    return true;
}

void EllipseCoverage::NextExactRow(CoverageRow* row) {
    const int index = m_nextRow - m_firstRow;
    // A row needs its bottom edge, index + 1, in the band. Five edges from 0 serve rows 0 to 3;
    // row 4 starts a new band, which evaluates edge 4 again as its first.
    if (index + 1 >= m_bandFirstEdge + m_bandEdges) {
        PrepareBand(index);
    }
    const RowSpan& span = m_spans[index];
    row->y = m_nextRow;
    row->begin = span.begin;
    row->fullBegin = span.fullBegin;
    row->fullEnd = span.fullEnd;
    row->end = span.end;
    row->coverage = m_coverage.data();
    // Only the partial columns on both sides are filled, each at its distance from begin; the
    // slots of the full columns between them keep old values.
    FillCoverage(index, span.begin, span.fullBegin, span.begin);
    FillCoverage(index, span.fullEnd, span.end, span.begin);
}

void EllipseCoverage::FillCoverage(int row, int from, int to, int origin) {
    if (from >= to) {
        return;
    }
    const double scale = m_rx * m_ry;
    const double* above = Above(row, from);
    const double* below = Below(row, from);
    float* coverage = m_coverage.data() + (from - origin);
    // The difference of bottom and top at one column edge is the disc area in this row left of
    // that edge. The next edge's difference less this one is the pixel's share, and each right
    // side serves as the next left.
    double left = below[0] - above[0];
    for (int k = 0; k < to - from; ++k) {
        const double right = below[k + 1] - above[k + 1];
        // The scale turns unit-disc area into pixel area: with both radii 2, an inner pixel has
        // 0.25 on the disc and 0.25 * 4 = 1. The clamp removes rounding noise at either end.
        coverage[k] = static_cast<float>(std::min(std::max(scale * (right - left), 0.0), 1.0));
        left = right;
    }
}

int EllipseCoverage::NextBlendRows(Surface& target, int opacity, const RowBlend** rows) {
    const double scale = m_rx * m_ry * WeightScale(opacity);
    const std::int16_t fullWeight = FullWeight(opacity);
    *rows = m_blendRows.data();
    // A small ellipse is done whole in one call. The row test comes first so that the following
    // call falls through and returns 0.
    if (m_nextRow < m_endRow && m_endColumn - m_firstColumn <= kGridSize &&
        m_endRow - m_firstRow <= kGridSize) {
        return GridBlendRows(target, scale);
    }
    while (m_nextRow < m_endRow) {
        const int index = m_nextRow - m_firstRow;
        if (index + 1 >= m_bandFirstEdge + m_bandEdges) {
            PrepareBand(index);
        }
        const int bandEnd = m_bandFirstEdge + m_bandEdges - 1;
        // Weight space is reused from the start, which ends the life of the rows returned before.
        m_weightsUsed = 0;
        int count = 0;
        int row = index;
        for (; row < bandEnd; ++row) {
            const RowSpan& span = m_spans[row];
            // A row may need its width plus padding for two windows. The first row is taken
            // without this test, as MakeRoom reserved room for it beyond kBandWeights; a row that
            // does not fit waits for the next call.
            if (count > 0 && m_weightsUsed + (span.end - span.begin) + 2 * kVectorPixels >
                                 static_cast<std::size_t>(kBandWeights)) {
                break;
            }
            if (span.begin < span.end) {
                BuildBlendRow(target, row, scale, fullWeight, &m_blendRows[count++]);
            }
        }
        m_nextRow = m_firstRow + row;
        // A band of empty rows must not return 0, which the caller takes as the end, so the loop
        // goes on to the next band.
        if (count > 0) {
            return count;
        }
    }
    return 0;
}

// Every row in one band, every pixel weighed from F at its four corners.
int EllipseCoverage::GridBlendRows(Surface& target, double scale) {
    const int columnEdges = m_endColumn - m_firstColumn + 1;
    const int rows = m_endRow - m_firstRow;
    // Edges lie one after another, columnEdges values each, with no gaps; one row's bottom run is
    // the next row's top run.
    for (int edge = 0; edge <= rows; ++edge) {
        m_bandRuns[edge] =
            EdgeRun{&m_lines[edge], 0, columnEdges,
                    m_bandAreas.data() + static_cast<std::size_t>(edge) * columnEdges};
    }
    m_kernels->discAreasAlongEdges(m_batchInput.data(), m_batchArea.data(), m_bandRuns.data(),
                                   rows + 1);
    m_weightsUsed = 0;
    for (int row = 0; row < rows; ++row) {
        RowBlend& blend = m_blendRows[row];
        blend = RowBlend{target.ScanLine(m_firstRow + row), nullptr, nullptr, 0, 0, 0, 0, 0, 0};
        PrefetchRow(blend.pixels, m_firstColumn, m_endColumn);
        std::int16_t* weights =
            StartWindow(m_firstColumn, m_endColumn, &blend.maskBegin, &blend.maskEnd);
        m_kernels->areaWeights(m_bandRuns[row].out, m_bandRuns[row + 1].out, columnEdges - 1, scale,
                               weights + (m_firstColumn - blend.maskBegin));
        blend.weights = weights;
    }
    m_nextRow = m_endRow;
    return rows;
}

void EllipseCoverage::BuildBlendRow(Surface& target, int row, double scale, std::int16_t fullWeight,
                                    RowBlend* blend) {
    const RowSpan& span = m_spans[row];
    std::uint32_t* pixels = target.ScanLine(m_firstRow + row);
    PrefetchRow(pixels, span.begin, span.end);
    // F along the row's top and bottom edges; edge values[k] belongs to column edge
    // m_firstColumn + first + k.
    const EdgeValues& top = m_edgeValues[row - m_bandFirstEdge];
    const EdgeValues& bottom = m_edgeValues[row + 1 - m_bandFirstEdge];
    const int topOrigin = m_firstColumn + top.first;
    const int bottomOrigin = m_firstColumn + bottom.first;
    const auto weigh = [&](int from, int to, std::int16_t* out) {
        double left = bottom.values[from - bottomOrigin] - top.values[from - topOrigin];
        for (int i = from; i < to; ++i) {
            const double right =
                bottom.values[i + 1 - bottomOrigin] - top.values[i + 1 - topOrigin];
            out[i - from] = WeightOf(scale * (right - left));
            left = right;
        }
    };
    *blend = RowBlend{pixels, nullptr, nullptr, 0, 0, 0, 0, 0, 0};
    // A short full stretch is written as weights between the two partial ends, so the row is one
    // window. A longer one is left to the solid range, with a window only for a partial side that
    // exists.
    if (span.fullEnd - span.fullBegin < kSolidSpan) {
        std::int16_t* weights =
            StartWindow(span.begin, span.end, &blend->maskBegin, &blend->maskEnd);
        std::int16_t* at = weights + (span.begin - blend->maskBegin);
        weigh(span.begin, span.fullBegin, at);
        std::fill(at + (span.fullBegin - span.begin), at + (span.fullEnd - span.begin), fullWeight);
        weigh(span.fullEnd, span.end, at + (span.fullEnd - span.begin));
        blend->weights = weights;
        return;
    }
    if (span.begin < span.fullBegin) {
        std::int16_t* weights =
            StartWindow(span.begin, span.fullBegin, &blend->maskBegin, &blend->maskEnd);
        weigh(span.begin, span.fullBegin, weights + (span.begin - blend->maskBegin));
        blend->weights = weights;
    }
    blend->solidBegin = span.fullBegin;
    blend->solidEnd = span.fullEnd;
    if (span.fullEnd < span.end) {
        std::int16_t* weights =
            StartWindow(span.fullEnd, span.end, &blend->tailBegin, &blend->tailEnd);
        weigh(span.fullEnd, span.end, weights + (span.fullEnd - blend->tailBegin));
        blend->tailWeights = weights;
    }
}

// The padding lies within the first and the last vector of the window, so two vector-sized
// stores of zeros clear it before the weights are written.
std::int16_t* EllipseCoverage::StartWindow(int begin, int end, int* windowBegin, int* windowEnd) {
    // Rounds the width up to whole vectors; the mask works because kVectorPixels is a power of
    // two. Were it 8, 11 columns would give 16. Near the right border the window moves left to
    // stay in the row: width 100 and columns [95, 100) give [92, 100).
    const int padded = (end - begin + kVectorPixels - 1) & -kVectorPixels;
    std::int16_t* weights = m_weights.data() + m_weightsUsed;
    if (padded > m_width) {
        *windowBegin = begin;
        *windowEnd = end;
        // The target is narrower than the padded window, so the window is exact. It needs no
        // zeroing, because the caller writes each of its slots.
        m_weightsUsed += static_cast<std::size_t>(end - begin);
        return weights;
    }
    *windowBegin = std::min(begin, m_width - padded);
    *windowEnd = *windowBegin + padded;
    m_weightsUsed += static_cast<std::size_t>(padded);
    static constexpr std::int16_t kZeros[kVectorPixels] = {};
    std::memcpy(weights, kZeros, sizeof kZeros);
    // When the window is a single vector, this store covers the same slots as the one before.
    std::memcpy(weights + padded - kVectorPixels, kZeros, sizeof kZeros);
    return weights;
}

void EllipseCoverage::NextSampledRow(CoverageRow* row) {
    row->y = m_nextRow;
    row->coverage = m_coverage.data();
    // Each row is judged at its centre line. If that misses the ellipse, the row is still handed
    // out, with an empty span at the first column.
    const double v = (m_nextRow + 0.5 - m_cy) / m_ry;
    int begin = m_firstColumn;
    int end = m_firstColumn;
    if (std::fabs(v) <= 1) {
        // Column i is inside when |i + 1/2 - cx| <= half; floor(x) + 1 is floor(x + 1).
        const double half = m_rx * std::sqrt((1 - v) * (1 + v));
        // With cx = 3 and half = 2 this gives ceil(0.5) = 1 and an end of floor(5.5) = 5: columns
        // 1 to 4, whose centres run from 1.5 to 4.5.
        begin = CeilColumn(m_cx - half - 0.5);
        end = std::max(begin, FloorColumn(m_cx + half + 0.5));
    }
    row->begin = begin;
    // The full range takes the whole span, so no column is partial and the coverage array is not
    // consulted.
    row->fullBegin = begin;
    row->fullEnd = end;
    row->end = end;
}

}  // namespace tv
