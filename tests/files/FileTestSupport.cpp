/*
 * Gives the file tests their shell access, reproducible pictures and pixel comparison.
 * DecodeWithImageMagick builds on Quote and RunCommand to get a second opinion on a file, while
 * the fill functions draw from TestRandom, so one seed repeats one picture.
 */
#include "FileTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "raster/Surface.h"

namespace tv {

bool HasTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream directories(path ? path : "");
    for (std::string directory; std::getline(directories, directory, ':');) {
        // Skipping an empty entry keeps the search from trying "/" + name in the root folder.
        if (!directory.empty() && ::access((directory + "/" + name).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

int RunCommand(const std::string& command, std::string* output) {
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return -1;
    }
    char buffer[65536];
    // The pipe is drained even when the caller wants no output, so a command that prints a lot can
    // still finish before pclose waits for it.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        if (output) {
            output->append(buffer, got);
        }
    }
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        // A single quote cannot be escaped inside single quotes, so the string is closed, given an
        // escaped quote and reopened: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

Color RgbaImage::At(int x, int y) const {
    // In an image 23 wide, pixel (2, 1) starts at byte (23 + 2) * 4 = 100. Coordinates are not
    // checked.
    const unsigned char* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return MakeColor(p[3], p[0], p[1], p[2]);
}

RgbaImage DecodeWithImageMagick(const std::string& path, int page, int width, int height) {
    RgbaImage image;
    std::string bytes;
    const std::string source = Quote(path + "[" + std::to_string(page) + "]");
    // Raw output has no header, so the byte count is the only check of the size: 23 by 19 needs
    // 1748 bytes.
    if (RunCommand("convert " + source + " -depth 8 rgba:- 2>/dev/null", &bytes) != 0 ||
        bytes.size() != static_cast<std::size_t>(width) * height * 4) {
        return image;
    }
    image.width = width;
    image.height = height;
    image.rgba.assign(bytes.begin(), bytes.end());
    return image;
}

std::uint32_t TestRandom::Next() {
    // The seed must not be zero, since shifts and XOR turn a zero state into zero again.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

void FillPremultiplied(Surface& surface, std::uint32_t seed) {
    TestRandom random(seed);
    static constexpr int kAlphas[] = {0, 1, 254, 255};
    for (int y = 0; y < surface.Height(); ++y) {
        std::uint32_t* row = surface.ScanLine(y);
        for (int x = 0; x < surface.Width(); ++x) {
            // About half the pixels take one of the four edge alphas, the rest any value from 0 to
            // 255.
            const int alpha = random.Below(2) ? kAlphas[random.Below(4)] : random.Below(256);
            const auto channel = [&] {
                switch (random.Below(4)) {
                    case 0:
                        return 0;
                    case 1:
                        return alpha;
                    default:
                        // The + 1 makes alpha itself reachable, keeps channels within it, and
                        // avoids a modulo by zero when alpha is 0.
                        return random.Below(alpha + 1);
                }
            };
            row[x] = MakeColor(alpha, channel(), channel(), channel());
        }
    }
}

void FillOpaque(Surface& surface, std::uint32_t seed) {
    TestRandom random(seed);
    for (int y = 0; y < surface.Height(); ++y) {
        std::uint32_t* row = surface.ScanLine(y);
        for (int x = 0; x < surface.Width(); ++x) {
            row[x] = 0xFF000000u | (random.Next() & 0xFFFFFFu);
        }
    }
}

std::string CompareRaw(const Surface& got, const Surface& want) {
    std::ostringstream out;
    // Sizes are compared first, so the loop below never reads outside the smaller surface.
    if (got.Width() != want.Width() || got.Height() != want.Height()) {
        out << "size " << got.Width() << "x" << got.Height() << ", want " << want.Width() << "x"
            << want.Height();
        return out.str();
    }
    for (int y = 0; y < want.Height(); ++y) {
        for (int x = 0; x < want.Width(); ++x) {
            if (got.ScanLine(y)[x] != want.ScanLine(y)[x]) {
                out << std::hex << "first bad pixel (" << std::dec << x << ", " << y << "): got 0x"
                    << std::hex << got.ScanLine(y)[x] << ", want 0x" << want.ScanLine(y)[x];
                return out.str();
            }
        }
    }
    return "";
}

}  // namespace tv
