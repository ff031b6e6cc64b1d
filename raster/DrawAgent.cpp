/*
 * Turns drawing calls on one surface into pixel writes: arguments are tested, shapes are cut to
 * the target, and what remains goes to the span painter, the blend kernels, the row compositor or
 * the scaler. Integer and float entry points for the same shape meet in one private
 * double-precision routine, so both follow the same rules. Smoothing decides how coverage is
 * worked out and compositing how it is laid on the target. The coverage objects and the painter
 * are reused from call to call, so each shape starts with their Begin and is walked to its end
 * before another starts.
 */
#include "raster/DrawAgent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "raster/BilinearScaler.h"
#include "raster/BlendKernels.h"
#include "raster/EllipseCoverage.h"
#include "raster/ImageCompositing.h"
#include "raster/PolygonCoverage.h"
#include "raster/Rect.h"
#include "raster/SpanPainter.h"
#include "raster/Surface.h"

namespace tv {

namespace {

// Tested before any size check, because a NaN compares false with everything and would pass a test
// such as width < 0. The integer entry points have no need of it.
bool AllFinite(float a, float b, float c, float d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// [begin, end) of 64-bit coordinates, cut to [0, limit).
struct Span {
    int begin;
    int end;
    bool IsEmpty() const { return begin >= end; }
};

// Takes 64-bit ends so that callers can add a position and a size without int overflow; after the
// cut both ends lie in [0, limit] and the casts hold. With limit 4, [-3, 5) becomes [0, 4), and a
// span wholly outside becomes {0, 0}.
Span ClipSpan(std::int64_t begin, std::int64_t end, int limit) {
    const std::int64_t low = std::max<std::int64_t>(begin, 0);
    const std::int64_t high = std::min<std::int64_t>(end, limit);
    if (low >= high) {
        return Span{0, 0};
    }
    return Span{static_cast<int>(low), static_cast<int>(high)};
}

// How much of pixel column (or row) i a band [low, high) covers: the overlap length when
// smoothing, else 1 when the pixel's centre lies in the band.
double BandCover(double low, double high, int i, bool smooth) {
    // The band [1.25, 3) covers pixel 1 by min(3, 2) - max(1.25, 1) = 0.75. A band whose high lies
    // below its low gives 0 here and in the sampled case, which PaintFrame relies on when the
    // inner rectangle vanishes.
    if (smooth) {
        return std::max(0.0, std::min(high, i + 1.0) - std::max(low, static_cast<double>(i)));
    }
    // The half-open test gives a centre that falls on the border of two adjoining bands to just
    // one of them.
    const double centre = i + 0.5;
    return centre >= low && centre < high ? 1.0 : 0.0;
}

// The bound of 1e9 keeps a later cast to int in range; it also turns infinities away.
bool IsIntegral(float value) { return std::floor(value) == value && std::fabs(value) < 1e9f; }

}  // namespace

DrawAgent::DrawAgent(Surface* target) : m_target(target) {}

// Defined here, where the helper classes are complete; the header only forward-declares them, and
// unique_ptr needs the full type to delete its object.
DrawAgent::~DrawAgent() = default;

// The agent borrows the target and never deletes it, so the surface has to outlive the agent. The
// four helpers belong to the agent.
std::unique_ptr<DrawAgent> DrawAgent::Create(Surface* target) {
    if (target == nullptr) {
        return nullptr;
    }
    std::unique_ptr<DrawAgent> agent(new (std::nothrow) DrawAgent(target));
    if (!agent) {
        return nullptr;
    }
    agent->m_ellipse.reset(new (std::nothrow) EllipseCoverage);
    agent->m_polygon.reset(new (std::nothrow) PolygonCoverage);
    agent->m_painter.reset(new (std::nothrow) SpanPainter);
    agent->m_scaler.reset(new (std::nothrow) BilinearScaler);
    // One test serves all four allocations: on a failure the local unique_ptr frees the agent
    // along with whichever helpers were made.
    if (!agent->m_ellipse || !agent->m_polygon || !agent->m_painter || !agent->m_scaler) {
        return nullptr;
    }
    return agent;
}

void DrawAgent::Clear(Color color) {
    // The fill writes raw pixel words past the painter, so the colour has to be brought into the
    // surface's own form first.
    const std::uint32_t value = m_target->IsPremultiplied() ? Premultiply(color) : color;
    for (int y = 0; y < m_target->Height(); ++y) {
        std::fill_n(m_target->ScanLine(y), m_target->Width(), value);
    }
}

void DrawAgent::FillEllipse(Color color, float x, float y, float width, float height) {
    if (!AllFinite(x, y, width, height)) {
        return;
    }
    PaintEllipse(color, x, y, width, height);
}

// An int converts to double exactly, whereas float would round coordinates beyond 2^24; x + width
// cannot overflow there either.
void DrawAgent::FillEllipseI(Color color, int x, int y, int width, int height) {
    PaintEllipse(color, x, y, width, height);
}

void DrawAgent::PaintEllipse(Color color, double x, double y, double width, double height) {
    if (width < 0 || height < 0) {
        return;
    }
    // A zero size must stop here, since the coverage code divides by both radii. A fully
    // transparent colour changes nothing under source-over, but under source-copy it still
    // replaces the pixels, so that case goes on.
    if (width == 0 || height == 0 ||
        (AlphaOf(color) == 0 && m_compositing == CompositingMode::SourceOver)) {
        return;
    }
    const BlendKernels& kernels = ActiveKernels();
    const bool smooth = m_smoothing == SmoothingMode::AntiAlias;
    // False means that the ellipse's box misses the target or that working memory could not grow;
    // either way nothing has been painted yet.
    if (!m_ellipse->Begin(x, y, width, height, m_target->Width(), m_target->Height(), smooth,
                          kernels)) {
        return;
    }
    if (smooth && m_compositing == CompositingMode::SourceOver && m_target->IsPremultiplied()) {
        // The brush dab: rows come ready for the kernels, a band of them per call.
        const FillColor fill = MakeFillColor(color, AlphaOf(color));
        const MaskColor mask = MakeMaskColor(color);
        const RowBlend* rows = nullptr;
        // The rows and their weights live in buffers that the next call overwrites, so each batch
        // is blended before another is asked for. A count of 0 ends the shape.
        while (const int count = m_ellipse->NextBlendRows(*m_target, AlphaOf(color), &rows)) {
            kernels.blendRows(rows, count, fill, mask);
        }
        return;
    }
    m_painter->Begin(m_target, color, m_compositing, kernels);
    CoverageRow row;
    // The row's coverage pointer refers to the ellipse's own buffer, refilled by the next NextRow,
    // so the row is painted at once.
    while (m_ellipse->NextRow(&row)) {
        m_painter->PaintRow(row);
    }
}

void DrawAgent::FillRectangleI(Color color, int x, int y, int width, int height) {
    if (width < 0 || height < 0) {
        return;
    }
    // Widening x before the addition matters near the top of the int range: 2147483000 + 1000 does
    // not fit in an int. The sum is cut to the target only afterwards.
    const Span columns = ClipSpan(x, std::int64_t{x} + width, m_target->Width());
    const Span rows = ClipSpan(y, std::int64_t{y} + height, m_target->Height());
    if (columns.IsEmpty() || rows.IsEmpty()) {
        return;
    }
    // Edges at whole coordinates cover each pixel fully or not at all, so the smoothing mode plays
    // no part.
    m_painter->Begin(m_target, color, m_compositing, ActiveKernels());
    for (int row = rows.begin; row < rows.end; ++row) {
        m_painter->FillSpan(row, columns.begin, columns.end);
    }
}

void DrawAgent::DrawRectangle(Color color, float x, float y, float width, float height) {
    if (!AllFinite(x, y, width, height)) {
        return;
    }
    PaintFrame(color, x, y, width, height);
}

void DrawAgent::DrawRectangleI(Color color, int x, int y, int width, int height) {
    PaintFrame(color, x, y, width, height);
}

// The one-pixel pen runs along pixel centres, so the outline is the band between the rectangle
// [x, x + width + 1) x [y, y + height + 1) and the inner one [x + 1, x + width) x
// [y + 1, y + height); a pixel's coverage is its area in the outer minus its area in the inner.
void DrawAgent::PaintFrame(Color color, double x, double y, double width, double height) {
    if (width < 0 || height < 0) {
        return;
    }
    const bool smooth = m_smoothing == SmoothingMode::AntiAlias;
    // The outer band widened to whole pixels and then cut to the target, so the loops below never
    // visit more pixels than the target has, however large the rectangle.
    const int left = ClampToRange(std::floor(x), 0, m_target->Width());
    const int right = ClampToRange(std::ceil(x + width + 1), 0, m_target->Width());
    const int top = ClampToRange(std::floor(y), 0, m_target->Height());
    const int bottom = ClampToRange(std::ceil(y + height + 1), 0, m_target->Height());
    // Columns wholly inside the inner band, skipped on rows the inner band covers as much as the
    // outer one.
    const double innerLow = smooth ? std::ceil(x + 1) : std::ceil(x + 0.5);
    // Unsmoothed, column i is inside when its centre i + 0.5 lies in [x + 1, x + width), so the
    // bounds are the ceilings of x + 0.5 and x + width - 0.5. For x = 2 and width = 3 they give
    // columns 3 and 4.
    const double innerHigh = smooth ? std::floor(x + width) : std::ceil(x + width - 0.5);
    const int skipBegin = ClampToRange(innerLow, left, right);
    // The maximum stops the skip from going backwards. Smoothed, x = 2.5 and width = 0.8 give an
    // innerLow of 4 and an innerHigh of 3 with right at 5; jumping from 4 back to 3 would repeat
    // for ever.
    const int skipEnd = std::max(skipBegin, ClampToRange(innerHigh, left, right));
    m_painter->Begin(m_target, color, m_compositing, ActiveKernels());
    for (int j = top; j < bottom; ++j) {
        const double outerY = BandCover(y, y + height + 1, j, smooth);
        const double innerY = BandCover(y + 1, y + height, j, smooth);
        // The row range is rounded outwards, so without smoothing it can hold a row whose centre
        // lies outside the outer band.
        if (outerY <= 0) {
            continue;
        }
        for (int i = left; i < right; ++i) {
            // With equal row covers, a column wholly in the inner band gets 1 * outerY - 1 *
            // innerY = 0, so the stretch is jumped. The body then goes on with column skipEnd
            // itself, hence the test against right.
            if (innerY == outerY && i == skipBegin) {
                i = skipEnd;
                if (i >= right) {
                    break;
                }
            }
            // For x = 2.5 and width = 3 on a middle row, the outer band [2.5, 6.5) less the inner
            // [3.5, 5.5) gives columns 2 to 6 the values 0.5, 0.5, 0, 0.5, 0.5: each one-pixel
            // side is shared by two columns.
            const float coverage =
                static_cast<float>(BandCover(x, x + width + 1, i, smooth) * outerY -
                                   BandCover(x + 1, x + width, i, smooth) * innerY);
            if (coverage >= 1) {
                m_painter->FillSpan(j, i, i + 1);
            } else if (coverage > 0) {
                m_painter->BlendRun(j, i, i + 1, &coverage);
            }
        }
    }
}

void DrawAgent::DrawLineI(Color color, int x1, int y1, int x2, int y2) {
    // Horizontal and vertical lines fill whole pixels, so sampling them is already exact. Sending
    // them, and single points, the other way also guarantees PaintSmoothLine a length above zero.
    if (m_smoothing == SmoothingMode::AntiAlias && x1 != x2 && y1 != y2) {
        PaintSmoothLine(color, x1, y1, x2, y2);
    } else {
        PaintSampledLine(color, x1, y1, x2, y2);
    }
}

// Bresenham's line: one pixel per step along the longer axis, the other coordinate rounded to
// the nearest pixel (halves away from the start). Each pixel is computed directly from its step,
// so only the steps inside the target are visited.
void DrawAgent::PaintSampledLine(Color color, int x1, int y1, int x2, int y2) {
    // From here a is the coordinate along the longer axis and b the one across it; steep says that
    // a is y. The differences are taken in 64 bits because two ints can lie up to 2^32 - 1 apart.
    const bool steep = std::abs(std::int64_t{y2} - y1) > std::abs(std::int64_t{x2} - x1);
    std::int64_t a1 = steep ? y1 : x1;
    std::int64_t b1 = steep ? x1 : y1;
    std::int64_t a2 = steep ? y2 : x2;
    std::int64_t b2 = steep ? x2 : y2;
    // Walking from the lower a makes a line cover the same pixels whichever end is given first, as
    // halves are rounded relative to that start.
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const int majorLimit = steep ? m_target->Height() : m_target->Width();
    const int minorLimit = steep ? m_target->Width() : m_target->Height();
    // The + 1 takes in the end point, since the span is half-open.
    const Span steps = ClipSpan(a1, a2 + 1, majorLimit);
    m_painter->Begin(m_target, color, m_compositing, ActiveKernels());
    // A horizontal line is a single span. A line of one point also ends here, as it is not steep
    // and has b1 equal to b2.
    if (b1 == b2 && !steep) {
        if (b1 >= 0 && b1 < minorLimit) {
            m_painter->FillSpan(static_cast<int>(b1), steps.begin, steps.end);
        }
        return;
    }
    // |rise| <= run < 2^32, so the product of a step count and |rise| fits in 64 unsigned bits.
    const std::uint64_t run = static_cast<std::uint64_t>(a2 - a1);
    const std::uint64_t rise = static_cast<std::uint64_t>(std::abs(b2 - b1));
    for (int a = steps.begin; a < steps.end; ++a) {
        std::int64_t b = b1;
        if (run > 0) {
            // For (0, 0) to (5, 2), step 3 gives 6 / 5 = 1 remainder 1, which stays 1, and step 4
            // gives 8 / 5 = 1 remainder 3, which rounds up to 2.
            const std::uint64_t product = static_cast<std::uint64_t>(a - a1) * rise;
            const std::uint64_t remainder = product % run;
            const auto rounded =
                static_cast<std::int64_t>(product / run + (2 * remainder >= run ? 1 : 0));
            b += b2 >= b1 ? rounded : -rounded;
        }
        // Only a was clipped beforehand, so b may still be off the target; the walk goes on
        // because a later step can bring it back in.
        if (b < 0 || b >= minorLimit) {
            continue;
        }
        const int column = steep ? static_cast<int>(b) : a;
        const int row = steep ? a : static_cast<int>(b);
        m_painter->FillSpan(row, column, column + 1);
    }
}

// A slanted anti-aliased line is the one-pixel-wide band between the two end pixels' centres,
// extended by half a pixel at both ends so that it covers them; each pixel gets its exact area.
void DrawAgent::PaintSmoothLine(Color color, int x1, int y1, int x2, int y2) {
    const PointD start{x1 + 0.5, y1 + 0.5};
    const PointD end{x2 + 0.5, y2 + 0.5};
    const double length = std::hypot(end.x - start.x, end.y - start.y);
    // (dx, dy) is half a unit vector along the line and (dy, -dx) half a unit across it. From (0,
    // 0) to (3, 4) the length is 5, so dx = 0.3, dy = 0.4 and the first corner is (0.6, -0.2).
    const double dx = (end.x - start.x) / length / 2;
    const double dy = (end.y - start.y) / length / 2;
    const PointD corners[4] = {{start.x - dx + dy, start.y - dy - dx},
                               {end.x + dx + dy, end.y + dy - dx},
                               {end.x + dx - dy, end.y + dy + dx},
                               {start.x - dx - dy, start.y - dy + dx}};
    if (!m_polygon->Begin(corners, 4, m_target->Width(), m_target->Height())) {
        return;
    }
    m_painter->Begin(m_target, color, m_compositing, ActiveKernels());
    CoverageRow row;
    while (m_polygon->NextRow(&row)) {
        m_painter->PaintRow(row);
    }
}

void DrawAgent::DrawImage(const Surface& image, int x, int y) {
    DrawImagePointRect(image, x, y, Rect{0, 0, image.Width(), image.Height()});
}

void DrawAgent::DrawImagePointRect(const Surface& image, int x, int y, const Rect& source) {
    // Drawing a surface onto itself is refused, as rows or pixels could be read after they had
    // been overwritten.
    if (source.width < 0 || source.height < 0 || &image == m_target) {
        return;
    }
    // Cut the source to the image, then the destination to the target, moving the other side
    // along.
    const std::int64_t shiftX = std::int64_t{x} - source.x;
    const std::int64_t shiftY = std::int64_t{y} - source.y;
    const Span imageColumns =
        ClipSpan(source.x, std::int64_t{source.x} + source.width, image.Width());
    const Span imageRows =
        ClipSpan(source.y, std::int64_t{source.y} + source.height, image.Height());
    const Span columns =
        ClipSpan(imageColumns.begin + shiftX, imageColumns.end + shiftX, m_target->Width());
    const Span rows =
        ClipSpan(imageRows.begin + shiftY, imageRows.end + shiftY, m_target->Height());
    if (imageColumns.IsEmpty() || imageRows.IsEmpty() || columns.IsEmpty() || rows.IsEmpty()) {
        return;
    }
    const BlendKernels& kernels = ActiveKernels();
    const int n = columns.end - columns.begin;
    // The shift takes a clipped target column back to its image column: drawn at x = -2 from
    // source column 0, the image is shifted by -2, so target column 0 reads image column 2.
    const int sourceColumn = static_cast<int>(columns.begin - shiftX);
    for (int row = rows.begin; row < rows.end; ++row) {
        const int sourceRow = static_cast<int>(row - shiftY);
        CompositeRow(m_target->ScanLine(row) + columns.begin, m_target->Format(),
                     image.ScanLine(sourceRow) + sourceColumn, image.Format(), n, m_compositing,
                     kernels);
    }
}

void DrawAgent::DrawImageRectRect(const Surface& image, const Rect& destination,
                                  const Rect& source) {
    if (destination.width < 0 || destination.height < 0 || source.width < 0 || source.height < 0) {
        return;
    }
    // Equal sizes mean a 1:1 copy, done on whole pixels without the scaler.
    if (destination.width == source.width && destination.height == source.height) {
        DrawImagePointRect(image, destination.x, destination.y, source);
        return;
    }
    DrawScaled(image,
               RectD{1.0 * destination.x, 1.0 * destination.y, 1.0 * destination.width,
                     1.0 * destination.height},
               RectD{1.0 * source.x, 1.0 * source.y, 1.0 * source.width, 1.0 * source.height});
}

void DrawAgent::DrawImageRectRect(const Surface& image, const RectF& destination,
                                  const RectF& source) {
    if (!AllFinite(destination.x, destination.y, destination.width, destination.height) ||
        !AllFinite(source.x, source.y, source.width, source.height) || destination.width < 0 ||
        destination.height < 0 || source.width < 0 || source.height < 0) {
        return;
    }
    // The destination's width and height are not tested here because the comparison below makes
    // them equal to the source's, which are. A fraction in any tested value sends the call to the
    // scaler.
    const bool whole = IsIntegral(destination.x) && IsIntegral(destination.y) &&
                       IsIntegral(source.x) && IsIntegral(source.y) && IsIntegral(source.width) &&
                       IsIntegral(source.height);
    if (whole && destination.width == source.width && destination.height == source.height) {
        DrawImagePointRect(image, static_cast<int>(destination.x), static_cast<int>(destination.y),
                           Rect{static_cast<int>(source.x), static_cast<int>(source.y),
                                static_cast<int>(source.width), static_cast<int>(source.height)});
        return;
    }
    DrawScaled(image, RectD{destination.x, destination.y, destination.width, destination.height},
               RectD{source.x, source.y, source.width, source.height});
}

void DrawAgent::DrawScaled(const Surface& image, const RectD& destination, const RectD& source) {
    // Repeated here because scaled calls do not pass through DrawImagePointRect, which has its own
    // test.
    if (&image == m_target) {
        return;
    }
    // A source rectangle that only touches the image's border from outside shares no area with it
    // and counts as a miss.
    const bool meetsImage = source.x < image.Width() && source.x + source.width > 0 &&
                            source.y < image.Height() && source.y + source.height > 0;
    if (destination.width == 0 || destination.height == 0 || source.width == 0 ||
        source.height == 0 || !meetsImage) {
        return;
    }
    // The destination goes in unclipped, so the ratio between the two rectangles is still the one
    // the caller asked for.
    m_scaler->Draw(*m_target, image, destination, source, m_compositing, ActiveKernels());
}

}  // namespace tv
