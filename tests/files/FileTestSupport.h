#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "raster/Color.h"
#include "support/TempDir.h"

namespace tv {

class Surface;

// Whether a program of that name is on the PATH.
bool HasTool(const std::string& name);
// Runs a shell command; its standard output goes to *output when given. The exit status.
int RunCommand(const std::string& command, std::string* output = nullptr);
std::string Quote(const std::string& text);

// The pixels of one image as ImageMagick decodes it, straight 8-bit RGBA; empty when it fails.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    Color At(int x, int y) const;
};
RgbaImage DecodeWithImageMagick(const std::string& path, int page, int width, int height);

// A small deterministic generator for test pictures.
class TestRandom {
public:
    explicit TestRandom(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t Next();
    int Below(int limit) { return static_cast<int>(Next() % static_cast<std::uint32_t>(limit)); }

private:
    std::uint32_t m_state;
};

// Fills a premultiplied surface with valid random pixels, with alpha 0, 1, 254 and 255 and the
// largest and smallest colours for them well represented.
void FillPremultiplied(Surface& surface, std::uint32_t seed);
// Fills a surface with random opaque colours.
void FillOpaque(Surface& surface, std::uint32_t seed);

// Empty when both surfaces have the same size and pixels in their own storage; otherwise a
// description of the first difference.
std::string CompareRaw(const Surface& got, const Surface& want);

}  // namespace tv
