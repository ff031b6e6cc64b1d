#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "pagefile/FileLimits.h"

namespace tv {

class InputFile;
class Surface;

// JPEG through libjpeg-turbo. The library's fatal errors come back by a long jump into small
// C-style frames that own nothing; its messages are never printed and it never ends the process.
class JpegCodec {
public:
    // The reasons of a progressive file that asks for more decoding than it may.
    static constexpr const char* kTooManyScans = "the picture has too many scans";
    static constexpr const char* kTooMuchWork =
        "the scans of the picture ask for too much decoding work";

    // Baseline or progressive, grey, colour or CMYK, as an opaque straight surface; nullptr when
    // the file cannot be decoded, is damaged (ends early, data missing or corrupt), or asks for
    // too much: more scans, or more scans times pixels, than allowed.
    static std::unique_ptr<Surface> Decode(
        const InputFile& file, std::string& reason,
        std::uint64_t maxScanPixels = FileLimits::kMaxJpegScanPixels);
    // The colour of a straight surface (alpha ignored) at the library's default quality.
    static bool Encode(const Surface& image, std::FILE* stream, std::string& reason);
};

}  // namespace tv
