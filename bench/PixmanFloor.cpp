/*
 * Blends each dab as one or two solid rectangles onto an ARGB image that the object owns from
 * constructor to destructor. Fill turns the dab's width into a pixel count, splits that count into
 * rows and hands them to pixman in a single call.
 */
#include "PixmanFloor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tv {

namespace {

// pixman's colours are premultiplied, 16 bits a channel.
std::uint16_t Channel16(int value, int alpha) {
    // Premultiplies in 8 bits, rounding down, then widens so that 255 becomes 65535. For value 200
    // and alpha 128, 200 * 128 / 255 is 100, stored as 25700.
    return static_cast<std::uint16_t>(value * alpha / 255 * 257);
}

}  // namespace

PixmanFloor::PixmanFloor(int width, int height)
    : m_image(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, nullptr, 0)) {}

PixmanFloor::~PixmanFloor() {
    if (m_image) {
        pixman_image_unref(m_image);
    }
}

int PixmanFloor::PixelCount(float diameter) {
    const double area = std::numbers::pi / 4 * static_cast<double>(diameter) * diameter;
    return std::max(1, static_cast<int>(std::lround(area)));
}

void PixmanFloor::Fill(const DabSpec& dab) {
    const int count = PixelCount(dab.width);
    const int width = std::max(1, static_cast<int>(std::lround(dab.width)));
    // For a width of 10, 79 pixels make 7 full rows and a rest of 9.
    const int fullRows = count / width;
    const int rest = count % width;
    const auto left = static_cast<std::int16_t>(dab.x - static_cast<float>(width) / 2);
    const auto top = static_cast<std::int16_t>(dab.y - static_cast<float>(fullRows + 1) / 2);
    m_rows[0] = pixman_rectangle16_t{left, top, static_cast<std::uint16_t>(width),
                                     static_cast<std::uint16_t>(fullRows)};
    m_rows[1] = pixman_rectangle16_t{left, static_cast<std::int16_t>(top + fullRows),
                                     static_cast<std::uint16_t>(rest), 1};
    // When the rows divide evenly, the empty second rectangle is left out.
    const int rowCount = rest > 0 ? 2 : 1;
    const int alpha = AlphaOf(dab.color);
    const pixman_color_t color{Channel16(RedOf(dab.color), alpha),
                               Channel16(GreenOf(dab.color), alpha),
                               Channel16(BlueOf(dab.color), alpha), Channel16(255, alpha)};
    pixman_image_fill_rectangles(PIXMAN_OP_OVER, m_image, &color, rowCount, m_rows.data());
}

}  // namespace tv
