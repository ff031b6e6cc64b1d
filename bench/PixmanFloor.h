#pragma once

#include <pixman.h>

#include <array>

#include "DabSpec.h"

namespace tv {

// The floor: pixman's solid source-over fill of as many pixels as a dab's area, with no coverage
// to compute. It stands for the cost of blending alone.
class PixmanFloor {
public:
    static constexpr const char* kName = "pixman";

    PixmanFloor(int width, int height);
    ~PixmanFloor();
    PixmanFloor(const PixmanFloor&) = delete;
    PixmanFloor& operator=(const PixmanFloor&) = delete;

    bool IsValid() const { return m_image != nullptr; }
    // round(pi / 4 * diameter^2) pixels: whole rows of the diameter's width and one partial row,
    // placed around the dab's centre.
    static int PixelCount(float diameter);
    void Fill(const DabSpec& dab);
    void Update() {}

private:
    pixman_image_t* m_image;
    std::array<pixman_rectangle16_t, 2> m_rows{};
};

}  // namespace tv
