#pragma once

#include "raster/Rect.h"

namespace tv {

class Surface;

// Composes an area of the page picture from the cached composites and the active layer in one
// pass (see ComposeKernels.h). All surfaces are premultiplied working pictures.
class PageComposer {
public:
    // out = front over active over behind over white inside area. The area is cut to out,
    // behind and front; an active picture of another size contributes where it reaches, and no
    // active picture (a hidden layer) contributes nothing.
    static void ComposeArea(Surface& out, const Surface& behind, const Surface* active,
                            const Surface& front, const Rect& area);
};

}  // namespace tv
