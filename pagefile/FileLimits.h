#pragma once

#include <cstdint>

#include "raster/Surface.h"

namespace tv {

// What one file may ask of the reader. Every bound follows from what the memory budget grants and
// the file's own size can back, never from a size below what this program writes: a page the
// program saved always loads again, while a damaged or hostile file that asks for more than its
// bytes can hold is refused before anything large is allocated for it.
struct FileLimits {
    // The smallest TIFF directory: a count, one entry and the next offset (BigTIFF's are larger).
    // Directories of a sound file never overlap, so a file holds at most its size divided by this
    // many pages.
    static constexpr std::uint64_t kSmallestDirectory = 2 + 12 + 4;
    // Most tag entries in one TIFF directory; this program writes fewer than twenty.
    static constexpr std::uint64_t kMaxTagsPerDirectory = 1000;
    // Most bytes that the tags of one TIFF directory may hold outside the directory itself. The
    // total may not exceed the file's own size either: tags that overlap to ask for more data
    // than the file holds are a known way to make the decoder allocate gigabytes. This program's
    // strip tables take about one byte in 32768 of a page, so only pages of terabytes reach it.
    static constexpr std::uint64_t kMaxTagBytesPerDirectory = std::uint64_t{512} << 20;
    // Most scans of a progressive JPEG; each scan makes the decoder pass over the whole image.
    // This program writes baseline files, one scan each.
    static constexpr int kMaxJpegScans = 1000;
    // Most scans times pixels of a JPEG, a bound on the decoder's work: about two seconds of it.
    // A file of a few hundred kilobytes with a thousand scans over a large picture asks for a
    // minute. The scans that ordinary encoders write (ten at most) are always allowed, so that
    // the largest pictures still load; their work grows with the picture itself.
    static constexpr std::uint64_t kMaxJpegScanPixels = std::uint64_t{4} * 1000 * 1000 * 1000;
    static constexpr std::uint64_t kUsualJpegScans = 10;
    // Most memory the JPEG decoder may use for one image besides the picture itself. A baseline
    // file needs a few rows; only progressive files need more.
    static constexpr long kMaxJpegMemory = 1536L << 20;

    // A page whose picture the memory budget would grant now, beside what the page holds already.
    static bool IsPageSizeAllowed(std::int64_t width, std::int64_t height) {
        return Surface::IsSizePossible(width, height);
    }
    // A page of a size a picture can have. Pages after the first are drawn onto layers that
    // are granted, or refused, as they are added.
    static bool IsPageSizeValid(std::int64_t width, std::int64_t height) {
        return Surface::IsSizeValid(width, height);
    }
};

}  // namespace tv
