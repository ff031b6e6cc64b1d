#include "canvas/DabPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "canvas/BrushKind.h"
#include "raster/BlendKernels.h"
#include "raster/DrawAgent.h"
#include "raster/Surface.h"

namespace tv {

namespace {

// The pixels a float box touches; nothing for sizes that are not finite.
Rect BoundsOf(float left, float top, float right, float bottom) {
    constexpr float kLimit = 1e9f;
    if (!(left > -kLimit && top > -kLimit && right < kLimit && bottom < kLimit)) {
        return Rect{};
    }
    const int x = static_cast<int>(std::floor(left));
    const int y = static_cast<int>(std::floor(top));
    return Rect{x, y, static_cast<int>(std::ceil(right)) - x,
                static_cast<int>(std::ceil(bottom)) - y};
}

// Whether the box has pixels and lies wholly on the picture.
bool Inside(const Rect& box, const Surface& picture) {
    return !box.IsEmpty() && box.x >= 0 && box.y >= 0 &&
           std::int64_t{box.x} + box.width <= picture.Width() &&
           std::int64_t{box.y} + box.height <= picture.Height();
}

// Subtracting from the whole word lowers alpha and keeps the colour while alpha exceeds the
// dab alpha; at or below it the pixel is cleared.
void LowerStraightAlpha(std::uint32_t* pixels, int n, std::uint32_t lowered) {
    for (int i = 0; i < n; ++i) {
        pixels[i] = pixels[i] > lowered ? pixels[i] - lowered : 0;
    }
}

// The eastern brush first lays a halo this much wider on every side.
constexpr float kHaloMargin = 2;

float HaloMargin(int kind) { return kind == EasternBrush ? kHaloMargin : 0; }

}  // namespace

int DabPainter::MainDabAlpha(int kind, int alpha) {
    switch (kind) {
        case Pencil:
        case EasternBrush:
            return alpha / 2;
        case SoftBrush:
        case WaterColor:
            return alpha;
        case Pen:
            return alpha / 4;
        default:
            return alpha / 5;
    }
}

Rect DabPainter::PaintReach(int kind, float x, float y, float width, float height) {
    const float margin = HaloMargin(kind);
    return BoundsOf(x - width / 2 - margin, y - height / 2 - margin, x + width / 2 + margin,
                    y + height / 2 + margin);
}

Rect DabPainter::PaintDab(DrawAgent& agent, [[maybe_unused]] Surface& picture, int kind,
                          Color color, int alpha, float x, float y, float width,
                          float height) const {
    const float margin = HaloMargin(kind);
    if (margin > 0) {
        agent.FillEllipse(WithAlpha(color, HaloAlpha(alpha)), x - width / 2 - margin,
                          y - height / 2 - margin, width + 2 * margin, height + 2 * margin);
    }
    agent.FillEllipse(WithAlpha(color, MainDabAlpha(kind, alpha)), x - width / 2, y - height / 2,
                      width, height);
    return PaintReach(kind, x, y, width, height);
}

Rect DabPainter::EraseBox(const Surface& picture, float x, float y, float width, float height) {
    if (!(width >= 0 && height >= 0)) {
        return Rect{};
    }
    const float left = std::max(x - width / 2, 0.0f);
    const float top = std::max(y - height / 2, 0.0f);
    // Written as "not within" so that a centre that is not a number is skipped too.
    if (!(left + width <= static_cast<float>(picture.Width()) &&
          top + height <= static_cast<float>(picture.Height()))) {
        return Rect{};
    }
    const Rect box{static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                   static_cast<int>(height)};
    return Inside(box, picture) ? box : Rect{};
}

Rect DabPainter::EraseDab([[maybe_unused]] DrawAgent& agent, Surface& picture, int alpha, float x,
                          float y, float width, float height) const {
    const Rect box = EraseBox(picture, x, y, width, height);
    if (box.IsEmpty()) {
        return Rect{};
    }
    // The rule subtracts from the whole straight word; the kernels give the same bytes on the
    // stored premultiplied pixels without converting the box there and back.
    const std::uint32_t lowered = static_cast<std::uint32_t>(alpha) << 24;
    const BlendKernels& kernels = ActiveKernels();
    for (int row = 0; row < box.height; ++row) {
        std::uint32_t* pixels = picture.ScanLine(box.y + row) + box.x;
        if (picture.IsPremultiplied()) {
            kernels.lowerAlpha(pixels, box.width, static_cast<int>(lowered >> 24));
        } else {
            LowerStraightAlpha(pixels, box.width, lowered);
        }
    }
    return box;
}

}  // namespace tv
