#pragma once

#include <cstdint>
#include <vector>

namespace tv {

// Writes little-endian classic TIFF files byte by byte, so that tests can make files no library
// would write: broken sizes, loops, data past the end, odd tags.
class TiffBuilder {
public:
    enum Type : std::uint16_t { kByte = 1, kShort = 3, kLong = 4, kUndefined = 7, kSlong = 9 };

    // Bytes placed after the header; returns their offset.
    std::uint32_t AddData(const std::vector<unsigned char>& bytes);
    // A new directory, chained after the previous one; returns its index.
    int AddDirectory();
    // A tag with raw value bytes; more than four bytes go out of line.
    void AddEntry(int directory, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                  const std::vector<unsigned char>& value);
    // A tag whose count and value (offset) are given as they are, whatever data they claim.
    void AddRawEntry(int directory, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                     std::uint32_t value);
    void AddShort(int directory, std::uint16_t tag, std::uint16_t value);
    void AddLong(int directory, std::uint16_t tag, std::uint32_t value);
    void AddShorts(int directory, std::uint16_t tag, const std::vector<std::uint16_t>& values);
    // Makes a directory's next link point at another directory instead of the following one.
    void LinkTo(int directory, int target);

    // A straight 8-bit RGBA page in one strip at the given data offset, uncompressed unless told.
    int AddRgbaPage(std::uint32_t width, std::uint32_t height, std::uint32_t stripOffset,
                    std::uint32_t stripBytes, std::uint16_t compression = 1);

    std::vector<unsigned char> Build() const;

    static std::vector<unsigned char> Le16(std::uint16_t value);
    static std::vector<unsigned char> Le32(std::uint32_t value);

private:
    struct Entry {
        std::uint16_t tag;
        std::uint16_t type;
        std::uint32_t count;
        std::vector<unsigned char> value;
        bool raw;
        std::uint32_t rawValue;
    };
    struct Directory {
        std::vector<Entry> entries;
        int next = -1;
    };

    std::vector<unsigned char> m_data;
    std::vector<Directory> m_directories;
};

}  // namespace tv
