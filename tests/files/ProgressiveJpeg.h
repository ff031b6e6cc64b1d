#pragma once

#include <cstdint>
#include <vector>

namespace tv {

// Makes progressive JPEG files with as many scans as asked, through libjpeg's own encoder and a
// scan script of its own: per component the DC and then each of the 63 AC coefficients, every
// one sent first at its coarsest bit and then refined bit by bit, which libjpeg accepts as a
// valid progression. Each scan makes a decoder pass over the whole picture.
class ProgressiveJpeg {
public:
    // The most scans a file of that many components (1 or 3) can have.
    static int MaxScans(int components);
    // A picture of smooth random-free gradients in the given number of scans (at most MaxScans).
    static std::vector<unsigned char> Make(int width, int height, int components, int scans);
};

}  // namespace tv
