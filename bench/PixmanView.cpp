/*
 * Wraps five surfaces as pixman images and runs the view's steps on them. Compose flattens the
 * layers into m_composed, and CopyScaled then resamples that picture into m_window, so an area has
 * to be composed before it is copied. The images only borrow the pixels, so the surfaces must
 * outlive this object.
 */
#include "PixmanView.h"

#include <cmath>

#include "raster/Surface.h"

namespace tv {

namespace {

pixman_image_t* Wrap(Surface& surface) {
    // pixman wants the stride in bytes. It is measured between two rows so that any padding
    // counts; a single row has no neighbour, so its width serves.
    const int stride = surface.Height() > 1
                           ? static_cast<int>(surface.ScanLine(1) - surface.ScanLine(0)) * 4
                           : surface.Width() * 4;
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, surface.Width(), surface.Height(),
                                    surface.ScanLine(0), stride);
}

void Unref(pixman_image_t* image) {
    if (image != nullptr) {
        pixman_image_unref(image);
    }
}

}  // namespace

PixmanView::PixmanView(Surface& composed, Surface& behind, Surface& active, Surface& front,
                       Surface& window)
    : m_composed(Wrap(composed)),
      m_behind(Wrap(behind)),
      m_active(Wrap(active)),
      m_front(Wrap(front)),
      m_window(Wrap(window)) {}

PixmanView::~PixmanView() {
    for (pixman_image_t* image : {m_composed, m_behind, m_active, m_front, m_window}) {
        Unref(image);
    }
}

bool PixmanView::IsValid() const {
    return m_composed && m_behind && m_active && m_front && m_window;
}

void PixmanView::Compose(const Rect& area) {
    const pixman_color_t white{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    const pixman_rectangle16_t box{
        static_cast<std::int16_t>(area.x), static_cast<std::int16_t>(area.y),
        static_cast<std::uint16_t>(area.width), static_cast<std::uint16_t>(area.height)};
    // SRC replaces what the last composition left, so repeated calls over an area don't build up.
    // The layers then go on from back to front.
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, m_composed, &white, 1, &box);
    for (pixman_image_t* source : {m_behind, m_active, m_front}) {
        pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, m_composed, area.x, area.y, 0, 0,
                                 area.x, area.y, area.width, area.height);
    }
}

void PixmanView::CopyScaled(const Rect& area, int zoom) {
    const double scale = zoom / 100.0;
    // Edges round outwards so that partly covered window pixels are included. At zoom 37, x from
    // 10 to 15 scales to 3.7 and 5.55, giving left 3 and width 3.
    const int left = static_cast<int>(std::floor(area.x * scale));
    const int top = static_cast<int>(std::floor(area.y * scale));
    const int width = static_cast<int>(std::ceil(area.Right() * scale)) - left;
    const int height = static_cast<int>(std::ceil(area.Bottom() * scale)) - top;
    pixman_transform_t transform;
    // pixman maps destination to source, hence the inverse: zoom 250 steps 0.4 page pixels per
    // window pixel. The zoom must not be 0.
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(1.0 / scale),
                                pixman_double_to_fixed(1.0 / scale));
    pixman_image_set_transform(m_composed, &transform);
    pixman_image_set_filter(m_composed, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_SRC, m_composed, nullptr, m_window, left, top, 0, 0, left,
                             top, width, height);
    // Transform and filter stay with the image after the call, so both are put back for its next
    // use.
    pixman_image_set_transform(m_composed, nullptr);
    pixman_image_set_filter(m_composed, PIXMAN_FILTER_NEAREST, nullptr, 0);
}

}  // namespace tv
