#pragma once

#include <cstdint>

namespace tv {

// A colour value: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7. In memory a pixel is one
// little-endian word, so its bytes are blue, green, red, alpha. Colours handed between components
// are always straight (not premultiplied); only working pictures store premultiplied pixels.
using Color = std::uint32_t;

// Keeps only the low 8 bits of each argument, so an alpha of 256 packs as 0.
constexpr Color MakeColor(int alpha, int red, int green, int blue) {
    return static_cast<Color>(blue & 0xFF) | static_cast<Color>(green & 0xFF) << 8 |
           static_cast<Color>(red & 0xFF) << 16 | static_cast<Color>(alpha & 0xFF) << 24;
}

constexpr int AlphaOf(Color color) { return static_cast<int>(color >> 24); }
constexpr int RedOf(Color color) { return static_cast<int>((color >> 16) & 0xFF); }
constexpr int GreenOf(Color color) { return static_cast<int>((color >> 8) & 0xFF); }
constexpr int BlueOf(Color color) { return static_cast<int>(color & 0xFF); }

// The same red, green and blue under another alpha.
constexpr Color WithAlpha(Color color, int alpha) {
    return MakeColor(alpha, RedOf(color), GreenOf(color), BlueOf(color));
}

// Straight to premultiplied: each colour channel becomes round(channel * alpha / 255).
Color Premultiply(Color straight);

// Premultiplied to straight: each colour channel becomes round(channel * 255 / alpha), capped at
// 255; a pixel with alpha 0 becomes 0 in all four channels.
Color Unpremultiply(Color premultiplied);

}  // namespace tv
