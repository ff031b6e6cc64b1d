/*
 * Draws dabs with cairo on a surface and context it owns, behind the calls that the benchmark
 * templates expect of a target. Fill sets the colour if it has changed, builds a circle or ellipse
 * as a path and fills it; AlphaAt reads a pixel back from the surface's memory.
 */
#include "CairoTarget.h"

#include <cstdint>
#include <numbers>

namespace tv {

namespace {

double Channel(int value) { return value / 255.0; }

}  // namespace

CairoTarget::CairoTarget(int width, int height)
    : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_context(cairo_create(m_surface)) {}

CairoTarget::~CairoTarget() {
    cairo_destroy(m_context);
    cairo_surface_destroy(m_surface);
}

bool CairoTarget::IsValid() const {
    // cairo's create functions return an object in an error state rather than null, so success is
    // read from both statuses.
    return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS &&
           cairo_status(m_context) == CAIRO_STATUS_SUCCESS;
}

void CairoTarget::UseColor(Color color) {
    if (m_hasColor && color == m_color) {
        return;
    }
    cairo_set_source_rgba(m_context, Channel(RedOf(color)), Channel(GreenOf(color)),
                          Channel(BlueOf(color)), Channel(AlphaOf(color)));
    m_color = color;
    m_hasColor = true;
}

void CairoTarget::Fill(const DabSpec& dab) {
    UseColor(dab.color);
    constexpr double kFullTurn = 2 * std::numbers::pi;
    if (dab.width == dab.height) {
        cairo_arc(m_context, dab.x, dab.y, dab.width / 2.0, 0, kFullTurn);
    } else {
        // The ellipse is a unit circle under a scale: a 10 by 4 dab uses factors 5 and 2. The path
        // is not part of the saved state, so it survives the restore and is filled below.
        cairo_save(m_context);
        cairo_translate(m_context, dab.x, dab.y);
        cairo_scale(m_context, dab.width / 2.0, dab.height / 2.0);
        cairo_arc(m_context, 0, 0, 1, 0, kFullTurn);
        cairo_restore(m_context);
    }
    cairo_fill(m_context);
}

void CairoTarget::Clear() {
    // The save and restore confine the clear operator to this one paint; without them later dabs
    // would erase instead of draw.
    cairo_save(m_context);
    cairo_set_operator(m_context, CAIRO_OPERATOR_CLEAR);
    cairo_paint(m_context);
    cairo_restore(m_context);
}

double CairoTarget::AlphaAt(int x, int y) {
    cairo_surface_flush(m_surface);
    const unsigned char* row =
        cairo_image_surface_get_data(m_surface) +
        static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(m_surface);
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(row);
    return AlphaOf(pixels[x]);
}

}  // namespace tv
