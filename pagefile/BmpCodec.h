#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace tv {

class InputFile;
class Surface;
class WrittenArea;

// Windows bitmaps, read and written by the program itself. Reads files of 1, 4, 8, 16, 24 and
// 32 bits per pixel with any of the usual headers (core, info, V4, V5), palettes, bit-field
// masks and run-length encoding of 4 and 8 bits, bottom-up or top-down. Writes 24-bit bottom-up
// files with an info header, the form every reader takes.
class BmpCodec {
public:
    // A straight surface; opaque unless the file has an alpha mask that is used. The written
    // area receives the part of it the file's pixels cover: all of it, except for run-length
    // data, which may leave pixels out and end early (the rest stays transparent).
    static std::unique_ptr<Surface> Decode(const InputFile& file, std::string& reason,
                                           WrittenArea& written);
    // The colour of a straight surface; alpha is dropped.
    static bool Encode(const Surface& image, std::FILE* stream, std::string& reason);
};

}  // namespace tv
