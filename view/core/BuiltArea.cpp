#include "view/core/BuiltArea.h"

#include <cstdint>

namespace tv {

namespace {

std::int64_t AreaOf(const Rect& rect) {
    return rect.IsEmpty() ? 0 : static_cast<std::int64_t>(rect.width) * rect.height;
}

// The frame between a box and a rectangle inside it: full-width bands above and below, and the
// bands left and right of the inner rectangle's rows.
BuiltArea::Pieces Frame(const Rect& box, const Rect& inner) {
    return BuiltArea::Pieces{
        Rect{box.x, box.y, box.width, inner.y - box.y},
        Rect{box.x, inner.Bottom(), box.width, box.Bottom() - inner.Bottom()},
        Rect{box.x, inner.y, inner.x - box.x, inner.height},
        Rect{inner.Right(), inner.y, box.Right() - inner.Right(), inner.height},
    };
}

}  // namespace

bool BuiltArea::Contains(const Rect& area) const {
    return area.IsEmpty() || (!m_held.IsEmpty() && area.x >= m_held.x && area.y >= m_held.y &&
                              area.Right() <= m_held.Right() && area.Bottom() <= m_held.Bottom());
}

BuiltArea::Pieces BuiltArea::Extend(const Rect& wanted) {
    if (Contains(wanted)) {
        return Pieces{};
    }
    if (m_held.IsEmpty()) {
        m_held = wanted;
        return Pieces{wanted};
    }
    const Rect box = UniteRects(m_held, wanted);
    if (AreaOf(box) - AreaOf(m_held) > 2 * AreaOf(wanted)) {
        m_held = wanted;
        return Pieces{wanted};
    }
    const Pieces pieces = Frame(box, m_held);
    m_held = box;
    return pieces;
}

}  // namespace tv
