#pragma once

namespace tv {

// An integer rectangle by origin and size; empty when either size is 0 or less.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool operator==(const Rect&) const = default;
};

// A float rectangle by origin and size, for dabs and scaled image draws.
struct RectF {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// The rectangle a painting call hands back to the view: the pixels it may have changed lie in
// [left, right) x [top, bottom).
struct DirtyRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const DirtyRect&) const = default;
};

inline Rect ToRect(const DirtyRect& dirty) {
    return Rect{dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top};
}

inline DirtyRect ToDirtyRect(const Rect& rect) {
    return DirtyRect{rect.x, rect.y, rect.Right(), rect.Bottom()};
}

// A coordinate cut to a pixel index in [low, high], truncated toward zero; NaN gives low.
inline int ClampToRange(double value, int low, int high) {
    if (!(value > low)) {
        return low;
    }
    return value >= high ? high : static_cast<int>(value);
}

// Smallest rectangle holding both; an empty rectangle is still a corner of the union, as the
// stroke painter unites every segment's rectangle, empty or not.
Rect UniteRects(const Rect& a, const Rect& b);

// The part of a that lies inside b; empty (size 0) when they do not meet.
Rect IntersectRects(const Rect& a, const Rect& b);

}  // namespace tv
