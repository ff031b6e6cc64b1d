#pragma once

#include <cstdint>
#include <vector>

namespace tv {

// Classic TIFF, readable everywhere, whose 32-bit offsets end the file at 4 GiB; or BigTIFF,
// with 64-bit offsets.
enum class TiffForm { Classic, Big };

struct TiffPageSize {
    int width = 0;
    int height = 0;
};

// Decides the form of a file before any of it is written, from an upper bound of its size: a
// file that may pass 4 GiB is written as BigTIFF, every other one as classic TIFF.
class TiffFormChoice {
public:
    static constexpr std::uint64_t kClassicLimit = std::uint64_t{1} << 32;

    // At least the bytes the page writer can give a file of these pages, whatever the pixels.
    static std::uint64_t FileBytesBound(const std::vector<TiffPageSize>& pages);
    static TiffForm For(const std::vector<TiffPageSize>& pages);

private:
    static std::uint64_t PageBytesBound(const TiffPageSize& page);
};

}  // namespace tv
