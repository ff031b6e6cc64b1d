/*
 * Reads the dab opacity limits from the pen, the maximum first because it bounds the minimum.
 */
#include "canvas/AlphaRange.h"

#include <algorithm>

#include "canvas/PenState.h"

namespace tv {

AlphaRange AlphaRange::FromBrush(const PenState& pen) {
    AlphaRange range;
    range.maxAlpha = std::clamp(pen.GetParam(kTransparency), 0, 255);
    // A maximum of 100 with a minimum of 180 gives 100 for both.
    range.minAlpha = std::clamp(pen.GetParam(kMinAlpha), 0, range.maxAlpha);
    return range;
}

}  // namespace tv
