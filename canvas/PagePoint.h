#pragma once

namespace tv {

// A point on the page, in page pixels; it may lie outside the page.
struct PagePoint {
    int x = 0;
    int y = 0;
    bool operator==(const PagePoint&) const = default;
};

}  // namespace tv
