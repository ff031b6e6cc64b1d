#pragma once

#include "raster/Color.h"

namespace tv {

// The colours the program calls by name.
// The paper under the layers, a blank label and the ground of a flat export.
constexpr Color kOpaqueWhite = MakeColor(255, 255, 255, 255);
// The first pen colour, the page's border and what the colour sampler finds off the page.
constexpr Color kOpaqueBlack = MakeColor(255, 0, 0, 0);
constexpr Color kTransparent = MakeColor(0, 0, 0, 0);
// The view's ground around the page.
constexpr Color kMarginGrey = MakeColor(255, 192, 192, 192);

}  // namespace tv
