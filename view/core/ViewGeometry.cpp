#include "view/core/ViewGeometry.h"

#include <cmath>
#include <cstdint>

namespace tv {

namespace {

// Truncates towards zero; values beyond the int range saturate instead of wrapping.
int ToInt(double value) {
    if (value >= 2147483647.0) {
        return 2147483647;
    }
    if (value <= -2147483648.0) {
        return -2147483647 - 1;
    }
    return static_cast<int>(value);
}

// Window pixels to page pixels in integer arithmetic, truncating towards zero.
int PageFromWindow(std::int64_t windowPixels, int zoom) {
    return ToInt(static_cast<double>(windowPixels * ViewGeometry::kFullZoom / zoom));
}

// The same in floating point, for the areas the renderer composes.
int PageFromWindowF(int windowPixels, int zoom) { return ToInt(windowPixels * 100.0 / zoom); }

}  // namespace

void ViewGeometry::ResetView(int newPageWidth, int newPageHeight) {
    offsetX = 0;
    offsetY = 0;
    zoom = kFullZoom;
    pageWidth = newPageWidth;
    pageHeight = newPageHeight;
    zoomedWidth = static_cast<float>(pageWidth);
    zoomedHeight = static_cast<float>(pageHeight);
}

void ViewGeometry::UpdateZoomedSize() {
    // Unsigned division that drops the remainder, as the page size on screen is whole pixels.
    const auto zoomFactor = static_cast<unsigned>(zoom);
    zoomedWidth = static_cast<float>(static_cast<unsigned>(pageWidth) * zoomFactor / 100u);
    zoomedHeight = static_cast<float>(static_cast<unsigned>(pageHeight) * zoomFactor / 100u);
}

PagePoint ViewGeometry::WindowToPage(WindowPoint client, WindowPoint scroll) const {
    const std::int64_t x = std::int64_t{client.x} + scroll.x - offsetX;
    const std::int64_t y = std::int64_t{client.y} + scroll.y - offsetY;
    return PagePoint{PageFromWindow(x, zoom), PageFromWindow(y, zoom)};
}

bool ViewGeometry::IsOnPage(PagePoint point) const {
    // Inclusive at the far edges: a point on the page's right or bottom edge still starts a
    // stroke, whose dab the painter clips.
    return point.x >= 0 && point.x <= pageWidth && point.y >= 0 && point.y <= pageHeight;
}

WindowSize ViewGeometry::ScrollRange(bool fullScreen) const {
    if (fullScreen || offsetX != 0 || offsetY != 0 || zoom != kFullZoom) {
        return WindowSize{};
    }
    return WindowSize{pageWidth, pageHeight};
}

void ViewGeometry::MoveStep(WindowPoint pointer) {
    offsetX += pointer.x - dragAnchor.x;
    offsetY += pointer.y - dragAnchor.y;
    dragAnchor = pointer;
}

bool ViewGeometry::ZoomStep(WindowPoint pointer) {
    const std::int64_t candidate = std::int64_t{zoom} + pointer.x - dragAnchor.x;
    dragAnchor = pointer;
    if (candidate < kMinZoom || candidate > kMaxZoom) {
        return false;
    }
    const bool changed = candidate != zoom;
    zoom = static_cast<int>(candidate);
    UpdateZoomedSize();
    return changed;
}

bool ViewGeometry::ZoomAbout(WindowPoint pointer, WindowPoint scroll, int points) {
    const std::int64_t candidate = std::int64_t{zoom} + points;
    if (points == 0 || candidate < kMinZoom || candidate > kMaxZoom) {
        return false;
    }
    const double pageX = (static_cast<double>(pointer.x) + scroll.x - offsetX) * kFullZoom / zoom;
    const double pageY = (static_cast<double>(pointer.y) + scroll.y - offsetY) * kFullZoom / zoom;
    zoom = static_cast<int>(candidate);
    UpdateZoomedSize();
    // A zoomed page has no scroll bars, so the offset alone places it.
    offsetX = ToInt(std::round(pointer.x - pageX * zoom / kFullZoom));
    offsetY = ToInt(std::round(pointer.y - pageY * zoom / kFullZoom));
    return true;
}

WindowPoint ViewGeometry::PageOrigin(WindowPoint scroll) const {
    return WindowPoint{offsetX - scroll.x, offsetY - scroll.y};
}

RectF ViewGeometry::PageToWindow(const Rect& page, WindowPoint scroll) const {
    const float scale = static_cast<float>(zoom);
    const WindowPoint origin = PageOrigin(scroll);
    return RectF{scale * static_cast<float>(page.x) / 100.0f + static_cast<float>(origin.x),
                 scale * static_cast<float>(page.y) / 100.0f + static_cast<float>(origin.y),
                 static_cast<float>(page.width) * scale / 100.0f,
                 static_cast<float>(page.height) * scale / 100.0f};
}

Rect ViewGeometry::VisiblePageArea(WindowSize client, WindowPoint scroll) const {
    Rect area{scroll.x, scroll.y, PageFromWindowF(client.width, zoom),
              PageFromWindowF(client.height, zoom)};
    if (offsetX < 0) {
        area.x = ToInt(-(offsetX * 100.0) / zoom);
    }
    if (offsetY < 0) {
        area.y = ToInt(-(offsetY * 100.0) / zoom);
    }
    if (std::int64_t{area.x} + area.width > pageWidth) {
        area.width = pageWidth - area.x;
    }
    if (std::int64_t{area.y} + area.height > pageHeight) {
        area.height = pageHeight - area.y;
    }
    return area;
}

std::array<Rect, 4> ViewGeometry::MarginRects(WindowSize client) const {
    std::array<Rect, 4> margins{};
    if (offsetX > 0) {
        margins[0] = Rect{0, 0, offsetX - 1, client.height};
    }
    if (offsetY > 0) {
        margins[1] = Rect{0, 0, client.width, offsetY - 1};
    }
    // The right and bottom margins start right after the page, on the column and row between
    // the page and its border, so that nothing of an earlier frame stays visible there.
    const float pageRight = static_cast<float>(offsetX) + zoomedWidth;
    if (offsetX < 0 || static_cast<float>(client.width) > pageRight) {
        const int right = ToInt(pageRight);
        margins[2] = Rect{right, 0, client.width - right, client.height};
    }
    const float pageBottom = static_cast<float>(offsetY) + zoomedHeight;
    if (offsetY < 0 || static_cast<float>(client.height) > pageBottom) {
        const int bottom = ToInt(pageBottom);
        margins[3] = Rect{0, bottom, client.width, client.height - bottom};
    }
    return margins;
}

RectF ViewGeometry::BorderRect() const {
    return RectF{static_cast<float>(offsetX) - 1.0f, static_cast<float>(offsetY) - 1.0f,
                 zoomedWidth + 2.0f, zoomedHeight + 2.0f};
}

}  // namespace tv
