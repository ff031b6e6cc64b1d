/*
 * Finds an encoder by comparing a MIME type, case included, with each row of a small fixed table.
 */
#include "pagefile/ImageEncoders.h"

#include <array>

namespace tv {

namespace {

struct EncoderEntry {
    const char* mime;
    ImageEncoder encoder;
};

// The order is part of the result: Find returns the position in this table, so "image/tiff" gives
// 2.
constexpr std::array<EncoderEntry, 4> kEncoders = {{
    {"image/bmp", ImageEncoder::Bmp},
    {"image/jpeg", ImageEncoder::Jpeg},
    {"image/tiff", ImageEncoder::Tiff},
    {"image/png", ImageEncoder::Png},
}};

}  // namespace

int ImageEncoders::Find(const std::string& mime, ImageEncoder* encoder) {
    for (std::size_t i = 0; i < kEncoders.size(); ++i) {
        if (mime == kEncoders[i].mime) {
            *encoder = kEncoders[i].encoder;
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace tv
