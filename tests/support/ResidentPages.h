#pragma once

#include "raster/Rect.h"
#include "raster/Surface.h"

namespace tv {

// How many memory pages of a surface's pixels the system backs. A fresh surface is zeroed memory
// that is backed only where it is written, so what is not backed is transparent; -1 when the
// system does not say.
int ResidentPages(const Surface& surface);

// The backed pages that hold no pixel of the area: 0 means every pixel outside the area (but for
// those sharing a page with it) is still the fresh surface's zero. -1 when the system does not
// say.
int ResidentPagesOutside(const Surface& surface, const Rect& area);

}  // namespace tv
