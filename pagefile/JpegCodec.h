#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace tv {

class InputFile;
class Surface;

// JPEG through libjpeg-turbo. The library's fatal errors come back by a long jump into small
// C-style frames that own nothing; its messages are never printed and it never ends the process.
class JpegCodec {
public:
    // Baseline or progressive, grey, colour or CMYK, as an opaque straight surface; nullptr when
    // the file cannot be decoded, ends early, or asks for too much.
    static std::unique_ptr<Surface> Decode(const InputFile& file, std::string& reason);
    // The colour of a straight surface (alpha ignored) at the library's default quality.
    static bool Encode(const Surface& image, std::FILE* stream, std::string& reason);
};

}  // namespace tv
