/*
 * Lowers the alpha of a box of pixels in place through a read-write lock, and returns the box
 * changed, or a default Rect when the dab is refused.
 */
#include "support/LockedEraser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "raster/Surface.h"

namespace tv {

Rect LockedEraser::EraseDab(Surface& picture, int alpha, float x, float y, float width,
                            float height) {
    // Negated so that a NaN size is refused as well as a negative one.
    if (!(width >= 0 && height >= 0)) {
        return Rect{};
    }
    // A dab over the left or top edge is moved in, not cut: x = 2 with width 10 starts at 0 and is
    // still 10 wide.
    const float left = std::max(x - width / 2, 0.0f);
    const float top = std::max(y - height / 2, 0.0f);
    if (left + width > static_cast<float>(picture.Width()) ||
        top + height > static_cast<float>(picture.Height())) {
        return Rect{};
    }
    const Rect box{static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                   static_cast<int>(height)};
    LockedBits bits;
    if (!picture.LockBits(box, kLockReadWrite, &bits)) {
        return Rect{};
    }
    // Only the top byte is lowered: 0x80112233 less 0x20000000 is 0x60112233. A word not above the
    // amount becomes 0 whole.
    const std::uint32_t lowered = static_cast<std::uint32_t>(alpha) << 24;
    for (int row = 0; row < box.height; ++row) {
        std::uint32_t* pixel = bits.pixels + static_cast<std::ptrdiff_t>(row) * bits.stride;
        for (int column = 0; column < box.width; ++column) {
            pixel[column] = pixel[column] > lowered ? pixel[column] - lowered : 0;
        }
    }
    picture.UnlockBits(bits);
    return box;
}

}  // namespace tv
