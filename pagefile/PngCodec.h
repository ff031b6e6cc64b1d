#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace tv {

class InputFile;
class Surface;

// PNG through libpng. libpng reports errors by a long jump; only small C-style frames that own
// nothing are ever jumped back to, and nothing is printed.
class PngCodec {
public:
    // Any PNG (palette, grey, 16-bit, interlaced, with or without transparency) as a straight
    // surface with the file's 8-bit values; nullptr when it cannot be decoded or is too large.
    static std::unique_ptr<Surface> Decode(const InputFile& file, std::string& reason);
    // An opaque straight surface as 8-bit RGB; its alpha is dropped.
    static bool Encode(const Surface& image, std::FILE* stream, std::string& reason);
};

}  // namespace tv
