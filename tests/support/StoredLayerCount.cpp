/*
 * Reads a whole file into memory, walks the entries of its first TIFF directory and overwrites the
 * value of the matching one, then writes the file back. Each false return comes before the write,
 * so a refused file stays as it was.
 */
#include "support/StoredLayerCount.h"

#include <vector>

#include "pagefile/TiffFile.h"
#include "support/FileBytes.h"

namespace tv {

namespace {

constexpr std::size_t kEntrySize = 12;
constexpr std::size_t kValueOffset = 8;

std::uint32_t Le(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

}  // namespace

bool SetStoredLayerCount(const std::string& path, std::uint32_t count) {
    std::vector<std::uint8_t> bytes = ReadBytes(path);
    if (bytes.size() < 8 || bytes[0] != 'I' || bytes[1] != 'I') {
        return false;
    }
    const std::size_t directory = Le(bytes, 4, 4);
    if (directory + 2 > bytes.size()) {
        return false;
    }
    const std::size_t entries = Le(bytes, directory, 2);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * kEntrySize;
        // The entry count comes from the file itself, so each entry is bounded before its bytes
        // are read.
        if (entry + kEntrySize > bytes.size()) {
            return false;
        }
        if (Le(bytes, entry, 2) == TiffFile::kLayerCountTag) {
            for (std::size_t b = 0; b < 4; ++b) {
                // Low byte first: a count of 300 is stored as 44, 1, 0, 0.
                bytes[entry + kValueOffset + b] = static_cast<std::uint8_t>(count >> (8 * b));
            }
            WriteBytes(path, bytes);
            return true;
        }
    }
    return false;
}

}  // namespace tv
