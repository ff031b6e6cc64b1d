#pragma once

namespace tv {

// A size in window pixels.
struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

}  // namespace tv
