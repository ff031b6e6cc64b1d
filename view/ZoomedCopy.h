#pragma once

#include "raster/Rect.h"

// pixman's image handle, kept out of this header.
union pixman_image;

namespace tv {

class DrawAgent;
class Surface;

// Copies a rectangle of the composed page into the window picture, scaled into a destination
// rectangle with bilinear filtering. Every window pixel whose centre lies in the destination is
// written; its centre is mapped back into the source, and positions beyond the centres of the
// source rectangle's outer pixels are held at those centres. Both pictures are premultiplied
// and the page is opaque, so the copy replaces what the window held.
//
// Zoomed copies are pixman's: on the same copies the raster core's own scaler takes between a
// tenth and a third longer (see bench/ViewBenchmarks.cpp). At 100 % both copy rows and the window's
// own agent is the cheaper call on a stroke segment's rectangle, so it makes those. pixman refuses
// images 32767 pixels or more across and keeps positions in 16.16 fixed point, so the agent also
// makes the copies beyond that reach (a zoomed-out view of a page that large), by the same
// definition.
class ZoomedCopy {
public:
    ZoomedCopy() = default;
    ~ZoomedCopy();
    ZoomedCopy(const ZoomedCopy&) = delete;
    ZoomedCopy& operator=(const ZoomedCopy&) = delete;

    // The window picture's agent and the page the copies go between; either may be null until
    // it exists.
    void Bind(DrawAgent* window, const Surface* page);
    void Draw(const RectF& destination, const Rect& source);

private:
    static bool IsOneToOne(const RectF& destination, const Rect& source);
    bool IsInPixmanReach(const RectF& destination, const Rect& source) const;
    void DrawByPixman(const RectF& destination, const Rect& source);
    void DrawByAgent(const RectF& destination, const Rect& source);
    void Release();

    DrawAgent* m_window = nullptr;
    const Surface* m_page = nullptr;
    pixman_image* m_windowImage = nullptr;
};

}  // namespace tv
