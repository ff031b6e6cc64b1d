#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// One RGB_ALPHA image of a PAM file, its bytes in file order (red, green, blue, alpha).
struct PamImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    std::uint8_t At(int x, int y, int channel) const {
        return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + channel];
    }
};

// Reads consecutive PAM images; false when the bytes are not such images.
bool ReadPamImages(const std::string& bytes, std::vector<PamImage>* images);

}  // namespace tv
