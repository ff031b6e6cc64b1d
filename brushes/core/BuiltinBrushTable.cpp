/*
 * Lists the built-in brushes that CreateBuiltinBrushes copies, row by row, into the library's
 * slots.
 */
#include "brushes/core/BuiltinBrushTable.h"

namespace tv {

// A row's position is its slot number, so inserting or moving rows changes what kStartBrushSlot
// (1, "2B Pencil") and kPenEraserBrushSlot (15, "Medium Eraser") select. In each row minTipSize is
// at most maxTipSize and minAlpha at most transparency, as the brush dialog also enforces.
const std::array<BuiltinBrushRow, kBuiltinBrushCount> kBuiltinBrushTable = {{
    {"2H Pencil", Pencil, {1, 1, 100, 100, 150, 10}},
    {"2B Pencil", Pencil, {3, 1, 100, 100, 100, 10}},
    {"4B Pencil", Pencil, {4, 2, 100, 90, 70, 10}},
    {"Small Soft Brush", SoftBrush, {10, 5, 100, 50, 20, 20}},
    {"Medium Soft Brush", SoftBrush, {25, 10, 100, 50, 20, 20}},
    {"Large Soft Brush", SoftBrush, {45, 20, 100, 50, 20, 20}},
    {"Water Color Brush", WaterColor, {30, 20, 100, 70, 4, 4}},
    {"Large Water Color Brush", WaterColor, {50, 40, 100, 70, 4, 4}},
    {"Eastern Brush", EasternBrush, {20, 2, 100, 80, 200, 200}},
    {"Large Eastern Brush", EasternBrush, {30, 2, 100, 80, 200, 200}},
    {"Ball Point Pen", Pen, {2, 2, 100, 10, 255, 255}},
    {"Marker", Pen, {20, 20, 70, 10, 150, 100}},
    {"Highlighter", Pen, {20, 20, 40, 10, 30, 30}},
    {"Flat Soft Brush", SoftBrush, {40, 10, 170, 50, 50, 1}},
    {"Small Eraser", Eraser, {10, 10, 100, 100, 10, 2}},
    {"Medium Eraser", Eraser, {30, 30, 100, 100, 10, 2}},
    {"Soft Eraser", Eraser, {40, 40, 100, 100, 1, 1}},
}};

}  // namespace tv
