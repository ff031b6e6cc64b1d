#include "view/ZoomedCopy.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "raster/Surface.h"

namespace tv {

namespace {

int StrideBytes(const Surface& surface) {
    return surface.Height() > 1 ? static_cast<int>(surface.ScanLine(1) - surface.ScanLine(0)) *
                                      static_cast<int>(sizeof(std::uint32_t))
                                : surface.Width() * static_cast<int>(sizeof(std::uint32_t));
}

// The surface's pixels, or the area's, seen by pixman without a copy. pixman only reads the
// page.
pixman_image_t* Wrap(const Surface& surface, const Rect& area) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, area.width, area.height,
                                    const_cast<std::uint32_t*>(surface.ScanLine(area.y) + area.x),
                                    StrideBytes(surface));
}

// The first and one past the last pixel whose centre lies in [origin, origin + size).
struct Span {
    int begin;
    int end;
};

Span CentresIn(double origin, double size, int limit) {
    const double begin = std::max(0.0, std::ceil(origin - 0.5));
    const double end = std::min<double>(limit, std::ceil(origin + size - 0.5));
    if (!(begin < end)) {
        return Span{0, 0};
    }
    return Span{static_cast<int>(begin), static_cast<int>(end)};
}

bool IsWhole(double value) { return std::floor(value) == value && std::fabs(value) < 1e9; }

}  // namespace

ZoomedCopy::~ZoomedCopy() { Release(); }

void ZoomedCopy::Release() {
    for (pixman_image_t** image : {&m_windowImage, &m_pageImage}) {
        if (*image != nullptr) {
            pixman_image_unref(*image);
            *image = nullptr;
        }
    }
}

void ZoomedCopy::Bind(Surface* window, const Surface* page) {
    Release();
    m_window = window;
    m_page = page;
    if (window != nullptr && page != nullptr) {
        m_windowImage = Wrap(*window, Rect{0, 0, window->Width(), window->Height()});
        m_pageImage = Wrap(*page, Rect{0, 0, page->Width(), page->Height()});
    }
}

void ZoomedCopy::Draw(const RectF& destination, const Rect& source) {
    if (m_windowImage == nullptr || m_pageImage == nullptr) {
        return;
    }
    const Rect pageBounds{0, 0, m_page->Width(), m_page->Height()};
    if (source.IsEmpty() || IntersectRects(source, pageBounds) != source ||
        !(destination.width > 0) || !(destination.height > 0)) {
        return;
    }
    const Span columns = CentresIn(destination.x, destination.width, m_window->Width());
    const Span rows = CentresIn(destination.y, destination.height, m_window->Height());
    if (columns.begin >= columns.end || rows.begin >= rows.end) {
        return;
    }
    const int width = columns.end - columns.begin;
    const int height = rows.end - rows.begin;
    const double scaleX = source.width / static_cast<double>(destination.width);
    const double scaleY = source.height / static_cast<double>(destination.height);
    if (scaleX == 1 && scaleY == 1 && IsWhole(destination.x) && IsWhole(destination.y)) {
        // One page pixel per window pixel: a plain copy of rows.
        const int shiftX = source.x - static_cast<int>(destination.x);
        const int shiftY = source.y - static_cast<int>(destination.y);
        pixman_image_composite32(PIXMAN_OP_SRC, m_pageImage, nullptr, m_windowImage,
                                 columns.begin + shiftX, rows.begin + shiftY, 0, 0, columns.begin,
                                 rows.begin, width, height);
        return;
    }
    // The source rectangle as an image of its own, so that bilinear samples past its outer
    // pixel centres hold at its edge; window point p maps to (p - destination origin) * scale.
    pixman_image_t* area = Wrap(*m_page, source);
    if (area == nullptr) {
        return;
    }
    pixman_transform_t transform;
    pixman_transform_init_identity(&transform);
    transform.matrix[0][0] = pixman_double_to_fixed(scaleX);
    transform.matrix[0][2] = pixman_double_to_fixed(-destination.x * scaleX);
    transform.matrix[1][1] = pixman_double_to_fixed(scaleY);
    transform.matrix[1][2] = pixman_double_to_fixed(-destination.y * scaleY);
    pixman_image_set_transform(area, &transform);
    pixman_image_set_filter(area, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(area, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, area, nullptr, m_windowImage, columns.begin, rows.begin,
                             0, 0, columns.begin, rows.begin, width, height);
    pixman_image_unref(area);
}

}  // namespace tv
