#pragma once

#include <string>

namespace tv {

// The image encoders the program has, found by MIME type.
enum class ImageEncoder { None, Bmp, Jpeg, Tiff, Png };

class ImageEncoders {
public:
    // The index of the first encoder whose MIME type equals mime exactly, and the encoder in
    // *encoder; -1 and *encoder untouched when there is none.
    static int Find(const std::string& mime, ImageEncoder* encoder);
};

}  // namespace tv
