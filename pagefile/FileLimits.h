#pragma once

#include <cstdint>

namespace tv {

// What one file may ask of the reader. No real drawing comes near these, while a damaged or
// hostile file that asks for more is refused before anything is allocated for it.
struct FileLimits {
    // Widest and tallest page, as the largest page size the settings allow.
    static constexpr std::int64_t kMaxPageSide = 999999;
    // Most pixels of one page: 2^28, a picture of 1 GiB.
    static constexpr std::int64_t kMaxPagePixels = std::int64_t{1} << 28;
    // Most pages (directories) of one TIFF file that are looked at; later ones count as missing.
    static constexpr int kMaxPages = 10000;
    // Most tag entries in one TIFF directory.
    static constexpr std::uint64_t kMaxTagsPerDirectory = 1000;
    // Most bytes that the tags of one TIFF directory may hold outside the directory itself.
    // Besides this bound, the total may not exceed the file's own size: tags that overlap to ask
    // for more data than the file holds are a known way to make the decoder allocate gigabytes.
    static constexpr std::uint64_t kMaxTagBytesPerDirectory = std::uint64_t{512} << 20;
    // Most scans of a progressive JPEG; each scan makes the decoder pass over the whole image.
    static constexpr int kMaxJpegScans = 1000;
    // Most memory the JPEG decoder may use for one image.
    static constexpr long kMaxJpegMemory = 1536L << 20;

    static bool IsPageSizeAllowed(std::int64_t width, std::int64_t height) {
        return width > 0 && height > 0 && width <= kMaxPageSide && height <= kMaxPageSide &&
               width * height <= kMaxPagePixels;
    }
};

}  // namespace tv
