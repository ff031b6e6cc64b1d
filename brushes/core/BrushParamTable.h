#pragma once

#include <array>

#include "canvas/BrushKind.h"

namespace tv {

struct BrushParamInfo {
    BrushParam index;
    const char* field;
    // The slider's label in the brush setting window, and the range it offers.
    const char* label;
    int minimum;
    int maximum;
};

// The six brush parameters in index order. The ranges bound what the user can set; records read
// from a file are not held to them.
extern const std::array<BrushParamInfo, kBrushParamCount> kBrushParamTable;

}  // namespace tv
