#pragma once

#include <string>

namespace tv {

class Canvas;
class Surface;

// Portable arbitrary maps (P7, RGB_ALPHA, straight colour), one image after the other.
class PamWriter {
public:
    static std::string EncodeSurface(const Surface& surface);
    // Every layer picture, front first, then every label in the same order.
    static std::string EncodePage(const Canvas& canvas);
};

}  // namespace tv
