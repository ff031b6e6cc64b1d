#pragma once

#include "raster/Color.h"

namespace tv {

// One dab as every library under test is asked to draw it: the ellipse inscribed in the box of
// the given size centred on (x, y), in a straight colour whose alpha is the dab's opacity.
struct DabSpec {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    Color color = 0;
};

}  // namespace tv
