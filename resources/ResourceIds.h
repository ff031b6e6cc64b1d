#pragma once

namespace tv {

// The pictures the program draws itself, by the numbers the rest of the program knows them by.
constexpr int kLayerLabelBitmap = 149;
constexpr int kPaintCursor = 130;
// The application icon, and the pictures of the start-up guide and the custom brush guide.
constexpr int kAppIcon = 128;
constexpr int kQuickStartBitmap = 237;
constexpr int kBrushGuideBitmap = 236;

struct CursorHotSpot {
    int id;
    int x;
    int y;
};

constexpr CursorHotSpot kCursorHotSpots[] = {
    {kPaintCursor, 16, 15},
};

}  // namespace tv
