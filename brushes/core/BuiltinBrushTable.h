#pragma once

#include <array>

#include "canvas/BrushKind.h"

namespace tv {

struct BuiltinBrushRow {
    const char* name;
    BrushKind kind;
    // maxTipSize, minTipSize, ratio, hardness, transparency, minAlpha.
    int params[kBrushParamCount];
};

constexpr int kBuiltinBrushCount = 17;

// Slot 1 is the brush the program starts with; slot 15 is the one the pen's eraser end selects.
constexpr int kStartBrushSlot = 1;
constexpr int kPenEraserBrushSlot = 15;

// The brushes every run offers, in slot order. They are never edited or saved.
extern const std::array<BuiltinBrushRow, kBuiltinBrushCount> kBuiltinBrushTable;

}  // namespace tv
