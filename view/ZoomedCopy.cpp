#include "view/ZoomedCopy.h"

#include <pixman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "raster/DrawAgent.h"
#include "raster/Surface.h"
#include "view/core/SideBySide.h"

namespace tv {

namespace {

// pixman composites no image this many pixels or more across, and holds sample positions in
// 16.16 fixed point.
constexpr int kPixmanSizeLimit = 0x7fff;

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

// Rounded rather than truncated as pixman's own conversion does: pixman steps from pixel to
// pixel by the scale, so its error adds up across the copy.
pixman_fixed_t ToFixed(double value) {
    return static_cast<pixman_fixed_t>(std::lround(value * pixman_fixed_1));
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

constexpr int kMostDefaultBands = 4;

}  // namespace

ZoomedCopy::ZoomedCopy(int mostBands) : m_mostBands(std::max(1, mostBands)) {}

int ZoomedCopy::DefaultBands() { return SideBySideLimit(kMostDefaultBands); }

void ZoomedCopy::Bind(DrawAgent* window, const Surface* page) {
    m_window = window;
    m_page = page;
}

void ZoomedCopy::Draw(const RectF& destination, const Rect& source) {
    if (m_window == nullptr || m_page == nullptr) {
        return;
    }
    const Rect pageBounds{0, 0, m_page->Width(), m_page->Height()};
    if (source.IsEmpty() || IntersectRects(source, pageBounds) != source ||
        !(destination.width > 0) || !(destination.height > 0)) {
        return;
    }
    if (IsOneToOne(destination, source) || !IsInPixmanReach(destination, source) ||
        !DrawByPixman(destination, source)) {
        DrawByAgent(destination, source);
    }
}

bool ZoomedCopy::IsOneToOne(const RectF& destination, const Rect& source) {
    return destination.width == static_cast<float>(source.width) &&
           destination.height == static_cast<float>(source.height) && IsWhole(destination.x) &&
           IsWhole(destination.y);
}

bool ZoomedCopy::IsInPixmanReach(const RectF& destination, const Rect& source) const {
    const Surface& window = *m_window->Target();
    if (source.width >= kPixmanSizeLimit || source.height >= kPixmanSizeLimit ||
        window.Width() >= kPixmanSizeLimit || window.Height() >= kPixmanSizeLimit) {
        return false;
    }
    // Where the window's origin falls in the source rectangle, the transform's translation.
    const double originX = destination.x * (source.width / static_cast<double>(destination.width));
    const double originY =
        destination.y * (source.height / static_cast<double>(destination.height));
    return std::fabs(originX) < kPixmanSizeLimit && std::fabs(originY) < kPixmanSizeLimit;
}

bool ZoomedCopy::DrawByPixman(const RectF& destination, const Rect& source) {
    const Surface& window = *m_window->Target();
    const Span columns = CentresIn(destination.x, destination.width, window.Width());
    const Span rows = CentresIn(destination.y, destination.height, window.Height());
    if (columns.begin >= columns.end || rows.begin >= rows.end) {
        return true;
    }
    const Rect area{columns.begin, rows.begin, columns.end - columns.begin, rows.end - rows.begin};
    const int bands = RowBandCount(area.width, area.height, 1, m_mostBands);
    std::atomic<bool> drawn = true;
    const auto drawBand = [&, this](int band) {
        if (!DrawBand(destination, source, RowBand(area, band, bands))) {
            drawn = false;
        }
    };
    RunSideBySide(bands, drawBand);
    return drawn;
}

// Each band has pixman images of its own, as pixman updates an image's state while it
// composites. The source is the whole source rectangle in every band, so that the samples held
// at its edges are the same as in one copy.
bool ZoomedCopy::DrawBand(const RectF& destination, const Rect& source, const Rect& band) const {
    const Surface& window = *m_window->Target();
    pixman_image_t* area = Wrap(*m_page, source);
    pixman_image_t* target = Wrap(window, Rect{0, 0, window.Width(), window.Height()});
    const bool wrapped = area != nullptr && target != nullptr;
    if (wrapped) {
        // Window point p maps to (p - destination origin) * scale in the area.
        const double scaleX = source.width / static_cast<double>(destination.width);
        const double scaleY = source.height / static_cast<double>(destination.height);
        pixman_transform_t transform;
        pixman_transform_init_identity(&transform);
        transform.matrix[0][0] = ToFixed(scaleX);
        transform.matrix[0][2] = ToFixed(-destination.x * scaleX);
        transform.matrix[1][1] = ToFixed(scaleY);
        transform.matrix[1][2] = ToFixed(-destination.y * scaleY);
        pixman_image_set_transform(area, &transform);
        pixman_image_set_filter(area, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(area, PIXMAN_REPEAT_PAD);
        pixman_image_composite32(PIXMAN_OP_SRC, area, nullptr, target, band.x, band.y, 0, 0, band.x,
                                 band.y, band.width, band.height);
    }
    for (pixman_image_t* image : {area, target}) {
        if (image != nullptr) {
            pixman_image_unref(image);
        }
    }
    return wrapped;
}

void ZoomedCopy::DrawByAgent(const RectF& destination, const Rect& source) {
    const CompositingMode mode = m_window->GetCompositingMode();
    m_window->SetCompositingMode(CompositingMode::SourceCopy);
    if (IsOneToOne(destination, source)) {
        // Row bands of a plain copy, side by side: the agent's image drawing keeps no state.
        const int bands = RowBandCount(source.width, source.height, 1, m_mostBands);
        RunSideBySide(bands, [&, this](int band) {
            const Rect rows = RowBand(source, band, bands);
            m_window->DrawImagePointRect(*m_page, static_cast<int>(destination.x),
                                         static_cast<int>(destination.y) + rows.y - source.y, rows);
        });
    } else {
        m_window->DrawImageRectRect(
            *m_page, destination,
            RectF{static_cast<float>(source.x), static_cast<float>(source.y),
                  static_cast<float>(source.width), static_cast<float>(source.height)});
    }
    m_window->SetCompositingMode(mode);
}

}  // namespace tv
