#pragma once

#include "raster/Rect.h"

// pixman's image handle, kept out of this header.
union pixman_image;

namespace tv {

class Surface;

// Copies a rectangle of the composed page into the window picture, scaled into a destination
// rectangle with bilinear filtering. Every window pixel whose centre lies in the destination is
// written; its centre is mapped back into the source, and positions beyond the centres of the
// source rectangle's outer pixels are held at those centres. Both pictures are premultiplied
// and the page is opaque, so the copy replaces what the window held.
//
// pixman does the work: measured against the raster core's own scaler on the same copies it is
// the faster at every zoom but 100, where both copy rows (see bench/ViewBenchmarks.cpp).
class ZoomedCopy {
public:
    ZoomedCopy() = default;
    ~ZoomedCopy();
    ZoomedCopy(const ZoomedCopy&) = delete;
    ZoomedCopy& operator=(const ZoomedCopy&) = delete;

    // The pictures the copies go between; either may be null until it exists.
    void Bind(Surface* window, const Surface* page);
    void Draw(const RectF& destination, const Rect& source);

private:
    void Release();

    Surface* m_window = nullptr;
    const Surface* m_page = nullptr;
    pixman_image* m_windowImage = nullptr;
    pixman_image* m_pageImage = nullptr;
};

}  // namespace tv
