#pragma once

#include "raster/Rect.h"

namespace tv {

class Surface;

// The eraser dab as it used to be painted, the reference that the eraser's tests compare with and
// its benchmark times against: the box locked as straight pixels, the rule applied to each word
// and the block converted back at unlock.
class LockedEraser {
public:
    static Rect EraseDab(Surface& picture, int alpha, float x, float y, float width, float height);
};

}  // namespace tv
