#pragma once

#include <array>
#include <optional>

#include "canvas/PagePoint.h"
#include "raster/Rect.h"
#include "view/core/WindowPoint.h"
#include "view/core/WindowSize.h"

namespace tv {

// Where the page sits in the view: the move offset, the zoom and the page size, and the maths
// that map between window pixels and page pixels. The scroll position is passed in, because the
// scroll bars own it.
//
// A page pixel (px, py) shows at (zoom * px / 100 - scrollX + offsetX, ...) in floating point;
// WindowToPage is the inverse in integer arithmetic. Zooming keeps the page's top-left corner
// where it is; moving has no limits.
class ViewGeometry {
public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 3000;
    static constexpr int kFullZoom = 100;

    // Offsets 0, zoom 100, the given page size.
    void ResetView(int newPageWidth, int newPageHeight);

    // Client point to page pixel, truncating towards zero; not clamped to the page.
    PagePoint WindowToPage(WindowPoint client, WindowPoint scroll) const;
    bool IsOnPage(PagePoint point) const;

    // The scroll range the view should have: the page size at zoom 100 with no offset outside
    // full-screen mode, otherwise none (0 x 0).
    WindowSize ScrollRange(bool fullScreen) const;

    // One step of a drag in move or zoom mode at the pointer. The zoom step is ignored when it
    // would leave 1..3000 and reports whether the zoom changed. Both move the anchor.
    void BeginDrag(WindowPoint pointer) { dragAnchor = pointer; }
    void MoveStep(WindowPoint pointer);
    bool ZoomStep(WindowPoint pointer);
    // Changes the zoom by the given percentage points under the same 1..3000 rule as a zoom
    // step, keeping the page pixel under the pointer where it is on screen; reports whether the
    // zoom changed. For the wheel and the pinch, which zoom where the user looks.
    bool ZoomAbout(WindowPoint pointer, WindowPoint scroll, int points);

    // The window rectangle a page rectangle is drawn into.
    RectF PageToWindow(const Rect& page, WindowPoint scroll) const;
    // The page area a full redraw composes: what the client area can show from the scroll
    // position, cut at the page's right and bottom edges.
    Rect VisiblePageArea(WindowSize client, WindowPoint scroll) const;
    // The grey margins a full redraw fills, in window pixels; absent ones are empty.
    std::array<Rect, 4> MarginRects(WindowSize client) const;
    // The outline just outside the page.
    RectF BorderRect() const;

    int offsetX = 0;
    int offsetY = 0;
    int zoom = kFullZoom;
    float zoomedWidth = 0;
    float zoomedHeight = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    WindowPoint dragAnchor;

private:
    void UpdateZoomedSize();
    WindowPoint PageOrigin(WindowPoint scroll) const;
};

}  // namespace tv
