#pragma once

namespace tv {

// The pictures the program draws itself, by the numbers the rest of the program knows them by.
constexpr int kLayerLabelBitmap = 149;
// The layer window: the select button's OFF and ON, the eye open and closed, and the lettering
// drawn on the label of every inserted layer.
constexpr int kLayerOffBitmap = 143;
constexpr int kLayerOnBitmap = 144;
constexpr int kEyeOpenBitmap = 150;
constexpr int kEyeClosedBitmap = 151;
constexpr int kNewLayerBitmap = 225;
constexpr int kPaintCursor = 130;
constexpr int kSampleCursor = 182;
constexpr int kMoveCursor = 226;
constexpr int kZoomCursor = 227;
// The application icon, and the pictures of the start-up guide and the custom brush guide.
constexpr int kAppIcon = 128;
constexpr int kQuickStartBitmap = 237;
constexpr int kBrushGuideBitmap = 236;

// The brush buttons' pictures, 30 x 25, for a button not chosen and chosen. The table is indexed
// by brush kind, Eraser to EmptySlot; a kind outside it shows the unknown brush's pair.
struct BrushButtonImages {
    int normal;
    int selected;
};

constexpr BrushButtonImages kBrushKindImages[] = {
    {224, 223}, {157, 158}, {159, 160}, {161, 162}, {163, 164}, {165, 166}, {169, 169},
};
constexpr BrushButtonImages kUnknownBrushKindImages = {167, 168};

struct CursorHotSpot {
    int id;
    int x;
    int y;
};

constexpr CursorHotSpot kCursorHotSpots[] = {
    {kPaintCursor, 16, 15},
    {kSampleCursor, 7, 21},
    {kMoveCursor, 0, 0},
    {kZoomCursor, 0, 0},
};

}  // namespace tv
