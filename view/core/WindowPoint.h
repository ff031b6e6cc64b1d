#pragma once

namespace tv {

// A point in the view's client area, in window pixels (device pixels, so that zoom 100 shows one
// page pixel per screen pixel).
struct WindowPoint {
    int x = 0;
    int y = 0;
    bool operator==(const WindowPoint&) const = default;
};

}  // namespace tv
