#pragma once

#include <array>
#include <vector>

#include "raster/CoverageRow.h"

namespace tv {

struct PointD {
    double x = 0;
    double y = 0;
};

// Rasterises a small convex polygon, clipped to a surface, row by row with the exact fraction
// of each pixel's area inside it: the polygon is clipped to the row's strip, then to each
// column's square, and the area of what remains is taken. Slow next to the ellipse, it serves
// the rare anti-aliased slanted line.
class PolygonCoverage {
public:
    static constexpr int kMaxCorners = 8;

    // Starts a convex polygon of up to kMaxCorners finite corners, clipped to [0, width) x
    // [0, height). False when it touches no pixel, or when the working memory for its columns
    // cannot be had (it grows to the widest polygon so far, never to the surface's width).
    bool Begin(const PointD* corners, int count, int width, int height);

    bool NextRow(CoverageRow* row);

private:
    // Room for a polygon clipped by up to four more lines.
    using Polygon = std::array<PointD, kMaxCorners + 4>;

    bool MakeRoom(int width);

    Polygon m_corners{};
    int m_count = 0;
    int m_width = 0;
    int m_nextRow = 0;
    int m_endRow = 0;
    std::vector<float> m_coverage;
};

}  // namespace tv
