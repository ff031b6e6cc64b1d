#include "pagefile/TiffFormChoice.h"

#include "pagefile/TiffPageWriter.h"

namespace tv {

namespace {

// The header of either form: 8 bytes classic, 16 BigTIFF.
constexpr std::uint64_t kHeaderBytes = 16;
// One page's directory with its values stored outside it, strip tables aside: some twenty
// entries of 20 bytes in BigTIFF, the sample sizes and the resolutions.
constexpr std::uint64_t kDirectoryBytes = 1024;
// A strip's offset and byte count, 8 bytes each in BigTIFF.
constexpr std::uint64_t kStripEntryBytes = 16;

// Deflate of n bytes at most: stored blocks of incompressible data add a few bytes per block
// (zlib at libtiff's settings at most n / 4096 + n / 16384 + 13 in all, libdeflate 5 bytes per
// 5000 with its wrapper and end), so n / 256 + 256 covers either with room to spare.
std::uint64_t DeflateBound(std::uint64_t n) { return n + n / 256 + 256; }

}  // namespace

std::uint64_t TiffFormChoice::PageBytesBound(const TiffPageSize& page) {
    if (page.width <= 0 || page.height <= 0) {
        return kDirectoryBytes;
    }
    const std::uint64_t rowBytes = std::uint64_t{4} * static_cast<std::uint64_t>(page.width);
    const std::uint64_t height = static_cast<std::uint64_t>(page.height);
    const std::uint64_t stripRows = TiffPageWriter::StripRows(page.width, page.height);
    const std::uint64_t fullStrips = height / stripRows;
    const std::uint64_t lastRows = height % stripRows;
    const std::uint64_t strips = fullStrips + (lastRows > 0 ? 1 : 0);
    std::uint64_t bytes = kDirectoryBytes + strips * kStripEntryBytes +
                          fullStrips * DeflateBound(stripRows * rowBytes);
    if (lastRows > 0) {
        bytes += DeflateBound(lastRows * rowBytes);
    }
    return bytes;
}

std::uint64_t TiffFormChoice::FileBytesBound(const std::vector<TiffPageSize>& pages) {
    std::uint64_t bytes = kHeaderBytes;
    for (const TiffPageSize& page : pages) {
        bytes += PageBytesBound(page);
    }
    return bytes;
}

TiffForm TiffFormChoice::For(const std::vector<TiffPageSize>& pages) {
    return FileBytesBound(pages) < kClassicLimit ? TiffForm::Classic : TiffForm::Big;
}

}  // namespace tv
