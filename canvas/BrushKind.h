#pragma once

namespace tv {

enum BrushKind : int {
    Eraser = 0,
    Pencil = 1,
    SoftBrush = 2,
    WaterColor = 3,
    EasternBrush = 4,
    Pen = 5,
    EmptySlot = 6,
};

// The six brush parameters, in the order every brush record and the working brush use.
enum BrushParam : int {
    kMaxTipSize = 0,
    kMinTipSize = 1,
    kRatio = 2,
    kHardness = 3,
    kTransparency = 4,
    kMinAlpha = 5,
};

constexpr int kBrushParamCount = 6;

}  // namespace tv
