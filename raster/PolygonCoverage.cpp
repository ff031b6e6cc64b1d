/*
 * Finds how much of each pixel a polygon covers by clipping it to the row's strip, then to each
 * pixel's square, and measuring what remains. Begin stores the corners and row range and must
 * return true before NextRow is called, which then yields rows from the top down until it returns
 * false. All rows share one coverage buffer, so each call may overwrite the previous row's values.
 */
#include "raster/PolygonCoverage.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "raster/Rect.h"

namespace tv {

namespace {

// Keeps the part of the polygon where sign * coordinate <= sign * limit, coordinate being x
// (alongX) or y. One step of Sutherland-Hodgman clipping.
template <typename Polygon>
int ClipPolygon(const Polygon& in, int count, bool alongX, double limit, double sign,
                Polygon* out) {
    // Returns the new corner count. A convex polygon can gain one corner per clip, so out needs
    // room beyond count.
    int kept = 0;
    for (int k = 0; k < count; ++k) {
        const PointD& a = in[k];
        const PointD& b = in[(k + 1) % count];
        const double da = sign * ((alongX ? a.x : a.y) - limit);
        const double db = sign * ((alongX ? b.x : b.y) - limit);
        // A corner exactly on the limit is kept here, and the strict crossing test below skips its
        // edges, so it is not added twice.
        if (da <= 0) {
            (*out)[kept++] = a;
        }
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
            // The distances have opposite signs, so the divisor is never 0: da = -1 and db = 3
            // give t = 0.25, a quarter of the way from a to b.
            const double t = da / (da - db);
            (*out)[kept++] = PointD{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    }
    return kept;
}

template <typename Polygon>
double PolygonArea(const Polygon& polygon, int count) {
    // Shoelace formula: the cross products add up to twice the signed area, 2 for a unit square,
    // and fabs makes the winding direction irrelevant.
    double twice = 0;
    for (int k = 0; k < count; ++k) {
        const PointD& a = polygon[k];
        const PointD& b = polygon[(k + 1) % count];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

}  // namespace

// Every row's covered columns lie within the corners' columns, so the coverage needs room for
// those alone, however wide the surface.
bool PolygonCoverage::MakeRoom(int width) {
    double left = m_corners[0].x;
    double right = m_corners[0].x;
    for (int k = 1; k < m_count; ++k) {
        left = std::min(left, m_corners[k].x);
        right = std::max(right, m_corners[k].x);
    }
    // Corners from x = 2.3 to 5.1 span columns 2 to 5, so 4 plus 1 spare; the extra one keeps the
    // buffer from being empty when the polygon lies beside the surface.
    const int columns =
        ClampToRange(std::ceil(right), 0, width) - ClampToRange(std::floor(left), 0, width) + 1;
    try {
        if (m_coverage.size() < static_cast<std::size_t>(columns)) {
            m_coverage.resize(static_cast<std::size_t>(columns));
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool PolygonCoverage::Begin(const PointD* corners, int count, int width, int height) {
    // Corners beyond kMaxCorners are dropped. The first corner is read before the count is tested,
    // so at least one must be passed.
    m_count = std::min(count, kMaxCorners);
    std::copy(corners, corners + m_count, m_corners.begin());
    double top = corners[0].y;
    double bottom = corners[0].y;
    for (int k = 1; k < m_count; ++k) {
        top = std::min(top, corners[k].y);
        bottom = std::max(bottom, corners[k].y);
    }
    m_width = width;
    // A polygon from y = 1.2 to 3.5 gives rows 1, 2 and 3; clamping empties the range when it lies
    // above or below the surface.
    m_nextRow = ClampToRange(std::floor(top), 0, height);
    m_endRow = ClampToRange(std::ceil(bottom), 0, height);
    // MakeRoom comes last, so nothing is allocated when there is nothing to draw.
    return m_count >= 3 && m_nextRow < m_endRow && width > 0 && MakeRoom(width);
}

bool PolygonCoverage::NextRow(CoverageRow* row) {
    if (m_nextRow >= m_endRow) {
        return false;
    }
    const int j = m_nextRow++;
    Polygon below{};
    Polygon strip{};
    // Sign -1 keeps y >= j, then sign 1 keeps y <= j + 1.
    int count = ClipPolygon(m_corners, m_count, false, j, -1, &below);
    count = ClipPolygon(below, count, false, j + 1, 1, &strip);
    row->y = j;
    row->coverage = m_coverage.data();
    row->begin = row->end = row->fullBegin = row->fullEnd = 0;
    // Nothing of the polygon is left in this row: it is still reported, with an empty span,
    // because false would end the iteration.
    if (count < 3) {
        return true;
    }
    double left = strip[0].x;
    double right = strip[0].x;
    for (int k = 1; k < count; ++k) {
        left = std::min(left, strip[k].x);
        right = std::max(right, strip[k].x);
    }
    row->begin = ClampToRange(std::floor(left), 0, m_width);
    row->end = std::max(row->begin, ClampToRange(std::ceil(right), 0, m_width));
    // An empty full span at the end leaves every column to be read from the coverage values, even
    // those wholly inside.
    row->fullBegin = row->fullEnd = row->end;
    for (int i = row->begin; i < row->end; ++i) {
        Polygon rightOf{};
        Polygon square{};
        int n = ClipPolygon(strip, count, true, i, -1, &rightOf);
        n = ClipPolygon(rightOf, n, true, i + 1, 1, &square);
        // The square has area 1, so the clipped area is already the covered fraction; the clamp
        // below removes rounding excess.
        const double area = n >= 3 ? PolygonArea(square, n) : 0;
        m_coverage[i - row->begin] = static_cast<float>(std::clamp(area, 0.0, 1.0));
    }
    return true;
}

}  // namespace tv
