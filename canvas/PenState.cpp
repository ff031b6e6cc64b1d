/*
 * Gives access to the working brush by index, with bounds checks that keep reads and writes inside
 * the parameter array.
 */
#include "canvas/PenState.h"

namespace tv {

int PenState::GetParam(int index) const {
    if (index >= 0 && index < kBrushParamCount) {
        return params[index];
    }
    return index == kBrushParamCount ? kind : -1;
}

void PenState::SetParam(int index, int value) {
    if (index >= 0 && index < kBrushParamCount) {
        params[index] = value;
    }
}

}  // namespace tv
