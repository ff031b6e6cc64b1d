#pragma once

namespace tv {

// The pictures the program draws itself, by the numbers the rest of the program knows them by.
constexpr int kLayerLabelBitmap = 149;
constexpr int kPaintCursor = 130;

struct CursorHotSpot {
    int id;
    int x;
    int y;
};

constexpr CursorHotSpot kCursorHotSpots[] = {
    {kPaintCursor, 16, 15},
};

}  // namespace tv
