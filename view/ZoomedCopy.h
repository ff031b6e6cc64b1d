#pragma once

#include "raster/Rect.h"

namespace tv {

class DrawAgent;
class Surface;

// Copies a rectangle of the composed page into the window picture, scaled into a destination
// rectangle with bilinear filtering. Every window pixel whose centre lies in the destination is
// written; its centre is mapped back into the source, and positions beyond the centres of the
// source rectangle's outer pixels are held at those centres. Both pictures are premultiplied
// and the page is opaque, so the copy replaces what the window held.
//
// A copy of most of a window (what every move, zoom or layer operation costs) is split into bands
// of rows made side by side on threads of their own, which the call waits for; each band maps
// its pixels exactly as the whole copy would, so the window gets the same bytes. A stroke
// segment's copy is far smaller and stays on the calling thread.
//
// Zoomed copies are pixman's: on the same copies the raster core's own scaler takes between a
// tenth and a third longer (see bench/ViewBenchmarks.cpp). At 100 % both copy rows and the window's
// own agent is the cheaper call on a stroke segment's rectangle, so it makes those. pixman refuses
// images 32767 pixels or more across and keeps positions in 16.16 fixed point, so the agent also
// makes the copies beyond that reach (a zoomed-out view of a page that large), by the same
// definition.
class ZoomedCopy {
public:
    // At most this many bands of a large copy, the calling thread's included.
    explicit ZoomedCopy(int mostBands = DefaultBands());
    ~ZoomedCopy() = default;
    ZoomedCopy(const ZoomedCopy&) = delete;
    ZoomedCopy& operator=(const ZoomedCopy&) = delete;

    // The window picture's agent and the page the copies go between; either may be null until
    // it exists.
    void Bind(DrawAgent* window, const Surface* page);
    void Draw(const RectF& destination, const Rect& source);

    static int DefaultBands();

private:
    static bool IsOneToOne(const RectF& destination, const Rect& source);
    bool IsInPixmanReach(const RectF& destination, const Rect& source) const;
    bool DrawByPixman(const RectF& destination, const Rect& source);
    // The part of the copy that falls on the band, a rectangle of window pixels.
    bool DrawBand(const RectF& destination, const Rect& source, const Rect& band) const;
    void DrawByAgent(const RectF& destination, const Rect& source);

    int m_mostBands;
    DrawAgent* m_window = nullptr;
    const Surface* m_page = nullptr;
};

}  // namespace tv
