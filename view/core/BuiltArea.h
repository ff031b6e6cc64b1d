#pragma once

#include <array>

#include "raster/Rect.h"

namespace tv {

// The part of a page-size picture that holds what it should, kept as one rectangle, so that a
// picture rebuilt only where it is read grows by the strips a move or a zoom uncovers instead of
// being made again whole.
class BuiltArea {
public:
    // Up to four rectangles, none overlapping another or the area already held; the unused
    // ones are empty.
    using Pieces = std::array<Rect, 4>;

    const Rect& Held() const { return m_held; }
    bool Contains(const Rect& area) const;
    // The picture no longer holds anything of use (its content changed, or it was made anew).
    void Forget() { m_held = Rect{}; }
    // The picture is kept up to date only within this part of what it holds.
    void Narrow(const Rect& part) { m_held = IntersectRects(m_held, part); }

    // The pieces to build so that the held area covers the wanted one; the held area becomes the
    // bounding box of both. When that box would cost more than twice the wanted area to fill, the
    // wanted area alone is built and held instead: a jump far across a large page should not pay
    // for the page in between.
    Pieces Extend(const Rect& wanted);

private:
    Rect m_held;
};

}  // namespace tv
