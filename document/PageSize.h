#pragma once

namespace tv {

// The page's size in pixels.
struct PageSize {
    int width = 0;
    int height = 0;
    bool operator==(const PageSize&) const = default;
};

}  // namespace tv
