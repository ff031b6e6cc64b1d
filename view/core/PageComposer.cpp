/*
 * Cuts the asked area to the surfaces and composes it row by row, splitting each row where the
 * active picture ends.
 */
#include "view/core/PageComposer.h"

#include <algorithm>

#include "raster/Surface.h"
#include "view/core/ComposeKernels.h"

namespace tv {

namespace {

Rect Bounds(const Surface& surface) { return Rect{0, 0, surface.Width(), surface.Height()}; }

}  // namespace

void PageComposer::ComposeArea(Surface& out, const Surface& behind, const Surface* active,
                               const Surface& front, const Rect& area) {
    // The active picture is left out of this cut, since a smaller one must not shrink what is
    // composed.
    const Rect r = IntersectRects(IntersectRects(IntersectRects(area, Bounds(out)), Bounds(behind)),
                                  Bounds(front));
    if (r.IsEmpty()) {
        return;
    }
    const ComposeRowFunction composeRow = ActiveComposeRow();
    const int activeWidth = active != nullptr ? active->Width() : 0;
    const int activeHeight = active != nullptr ? active->Height() : 0;
    for (int y = r.y; y < r.Bottom(); ++y) {
        std::uint32_t* outRow = out.ScanLine(y) + r.x;
        const std::uint32_t* behindRow = behind.ScanLine(y) + r.x;
        const std::uint32_t* frontRow = front.ScanLine(y) + r.x;
        // An active picture 100 wide and an area 50 wide from x = 80 give 20 pixels with it and 30
        // without. With no active picture the height is 0, so the pointer is not used.
        const int withActive = y < activeHeight ? std::clamp(activeWidth - r.x, 0, r.width) : 0;
        if (withActive > 0) {
            composeRow(outRow, behindRow, active->ScanLine(y) + r.x, frontRow, withActive);
        }
        composeRow(outRow + withActive, behindRow + withActive, nullptr, frontRow + withActive,
                   r.width - withActive);
    }
}

}  // namespace tv
