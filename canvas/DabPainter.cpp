#include "canvas/DabPainter.h"

#include <cmath>
#include <cstdint>

#include "canvas/BrushKind.h"
#include "raster/BlendKernels.h"
#include "raster/DrawAgent.h"
#include "raster/Surface.h"

namespace tv {

namespace {

// The pixels of the picture a float box touches; a box reaching past the int range is held to
// the picture, and one that is not a number touches nothing.
Rect PixelsTouched(const Surface& picture, float left, float top, float right, float bottom) {
    if (!(left <= right && top <= bottom)) {
        return Rect{};
    }
    const int x = ClampToRange(std::floor(left), 0, picture.Width());
    const int y = ClampToRange(std::floor(top), 0, picture.Height());
    return Rect{x, y, ClampToRange(std::ceil(right), 0, picture.Width()) - x,
                ClampToRange(std::ceil(bottom), 0, picture.Height()) - y};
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

Rect DabPainter::PaintReach(const Surface& picture, int kind, float x, float y, float width,
                            float height) {
    const float margin = HaloMargin(kind);
    return PixelsTouched(picture, x - width / 2 - margin, y - height / 2 - margin,
                         x + width / 2 + margin, y + height / 2 + margin);
}

Rect DabPainter::PaintDab(DrawAgent& agent, Surface& picture, int kind, Color color, int alpha,
                          float x, float y, float width, float height) const {
    const float margin = HaloMargin(kind);
    if (margin > 0) {
        agent.FillEllipse(WithAlpha(color, HaloAlpha(alpha)), x - width / 2 - margin,
                          y - height / 2 - margin, width + 2 * margin, height + 2 * margin);
    }
    agent.FillEllipse(WithAlpha(color, MainDabAlpha(kind, alpha)), x - width / 2, y - height / 2,
                      width, height);
    return PaintReach(picture, kind, x, y, width, height);
}

RectF DabPainter::PushedEraseBox(float x, float y, float width, float height) {
    RectF box{x - width / 2, y - height / 2, width, height};
    if (box.x < 0) {
        box.x = 0;
    }
    if (box.y < 0) {
        box.y = 0;
    }
    return box;
}

Rect DabPainter::EraseBox(const Surface& picture, float x, float y, float width, float height) {
    if (!(width >= 0 && height >= 0)) {
        return Rect{};
    }
    const RectF pushed = PushedEraseBox(x, y, width, height);
    // Written as "not within" so that a centre that is not a number is skipped too.
    if (!(pushed.x + width <= static_cast<float>(picture.Width()) &&
          pushed.y + height <= static_cast<float>(picture.Height()))) {
        return Rect{};
    }
    const Rect box{static_cast<int>(pushed.x), static_cast<int>(pushed.y), static_cast<int>(width),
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
