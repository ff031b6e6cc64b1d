/*
 * Works out unions and intersections from edges, turning them back into origin and size at the
 * end.
 */
#include "raster/Rect.h"

#include <algorithm>

namespace tv {

Rect UniteRects(const Rect& a, const Rect& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.Right(), b.Right());
    const int bottom = std::max(a.Bottom(), b.Bottom());
    return Rect{left, top, right - left, bottom - top};
}

Rect IntersectRects(const Rect& a, const Rect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.Right(), b.Right());
    const int bottom = std::min(a.Bottom(), b.Bottom());
    // Rectangles that just touch share no pixel: x 0 to 10 against x 10 to 15 gives left 10 and
    // right 10, so the result is empty.
    if (right <= left || bottom <= top) {
        return Rect{left, top, 0, 0};
    }
    return Rect{left, top, right - left, bottom - top};
}

}  // namespace tv
