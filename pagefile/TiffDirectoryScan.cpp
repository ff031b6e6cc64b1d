/*
 * Walks the linked directories of a classic or BigTIFF file, checking each one's tag sizes without
 * loading the tag data stored elsewhere. Scan takes the first offset from Reader::ReadHeader, then
 * lets ScanDirectory check one directory at a time and hand back the offset of the next. Reader
 * hides byte order and field widths, so its header must be read before anything else. An unusable
 * later directory ends the walk but keeps the pages counted before it.
 */
#include "pagefile/TiffDirectoryScan.h"

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "pagefile/FileLimits.h"
#include "pagefile/InputFile.h"
#include "pagefile/TiffFile.h"

namespace tv {

namespace {

constexpr std::uint16_t kTypeLong = 4;
constexpr std::uint16_t kTypeSlong = 9;
// Writers may let two small tags share their data (the two resolutions, say), so the tags of a
// sound file may add up to a little more than the file.
constexpr std::uint64_t kSharedTagSlack = 4096;

// Bytes of one value of a TIFF field type; 0 for types libtiff does not know, which it skips.
std::uint64_t TypeSize(std::uint16_t type) {
    switch (type) {
        case 1:  // BYTE
        case 2:  // ASCII
        case 6:  // SBYTE
        case 7:  // UNDEFINED
            return 1;
        case 3:  // SHORT
        case 8:  // SSHORT
            return 2;
        case 4:   // LONG
        case 9:   // SLONG
        case 11:  // FLOAT
        case 13:  // IFD
            return 4;
        case 5:   // RATIONAL
        case 10:  // SRATIONAL
        case 12:  // DOUBLE
        case 16:  // LONG8
        case 17:  // SLONG8
        case 18:  // IFD8
            return 8;
        default:
            return 0;
    }
}

}  // namespace

// Reads the integers of the file in its byte order, classic or BigTIFF.
class TiffDirectoryScan::Reader {
public:
    // Keeps a reference only, so the file must outlive the reader.
    explicit Reader(const InputFile& file) : m_file(file) {}

    bool ReadHeader(std::uint64_t* firstDirectory) {
        unsigned char header[16] = {};
        if (!m_file.ReadAt(0, header, 8)) {
            return false;
        }
        if (header[0] == 'I' && header[1] == 'I') {
            m_bigEndian = false;
        } else if (header[0] == 'M' && header[1] == 'M') {
            m_bigEndian = true;
        } else {
            return false;
        }
        // The byte order has to be set before this first Decode. Magic 42 is classic TIFF with a
        // 4-byte offset at byte 4; 43 is BigTIFF.
        const std::uint64_t magic = Decode(header + 2, 2);
        if (magic == 42) {
            *firstDirectory = Decode(header + 4, 4);
            return true;
        }
        // BigTIFF's header is 16 bytes, so it is read again in full before the offset at byte 8 is
        // used. The two fields between must hold the offset size, 8, and zero.
        if (magic != 43 || !m_file.ReadAt(0, header, 16) || Decode(header + 4, 2) != 8 ||
            Decode(header + 6, 2) != 0) {
            return false;
        }
        m_big = true;
        *firstDirectory = Decode(header + 8, 8);
        return true;
    }

    std::uint64_t FileSize() const { return m_file.Size(); }
    std::size_t CountSize() const { return m_big ? 8 : 2; }
    std::size_t EntrySize() const { return m_big ? 20 : 12; }
    // Also the width of an entry's count field and of its inline value field.
    std::size_t OffsetSize() const { return m_big ? 8 : 4; }

    bool ReadBytes(std::uint64_t offset, unsigned char* bytes, std::size_t size) const {
        return m_file.ReadAt(offset, bytes, size);
    }

    bool Read(std::uint64_t offset, std::size_t size, std::uint64_t* value) const {
        unsigned char bytes[8] = {};
        if (!m_file.ReadAt(offset, bytes, size)) {
            return false;
        }
        *value = Decode(bytes, size);
        return true;
    }

    // Takes the most significant byte first, whichever end it is stored at: little-endian 2A 00 is
    // visited as 00, 2A and gives 42. Sizes above 8 would not fit the result.
    std::uint64_t Decode(const unsigned char* bytes, std::size_t size) const {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const std::size_t index = m_bigEndian ? i : size - 1 - i;
            value = value << 8 | bytes[index];
        }
        return value;
    }

private:
    const InputFile& m_file;
    bool m_bigEndian = false;
    bool m_big = false;
};

bool TiffDirectoryScan::Scan(const InputFile& file) {
    m_pageCount = 0;
    m_layerCount.reset();
    Reader reader(file);
    std::uint64_t offset = 0;
    if (!reader.ReadHeader(&offset)) {
        return false;
    }
    // Caps the walk by how many smallest directories could fit in the file.
    const std::uint64_t mostPages = file.Size() / FileLimits::kSmallestDirectory;
    std::unordered_set<std::uint64_t> seen;
    // Inserting fails for an offset already visited, which ends a looping chain.
    while (offset != 0 && static_cast<std::uint64_t>(m_pageCount) < mostPages &&
           seen.insert(offset).second) {
        std::uint64_t next = 0;
        if (!ScanDirectory(reader, offset, &next, m_pageCount == 0)) {
            break;
        }
        ++m_pageCount;
        offset = next;
    }
    return m_pageCount > 0;
}

bool TiffDirectoryScan::ScanDirectory(const Reader& reader, std::uint64_t offset,
                                      std::uint64_t* next, bool first) {
    std::uint64_t entries = 0;
    // Offsets below 8 would point into the header. The entry limit is applied before the number is
    // multiplied or used to size the table.
    if (offset < 8 || !reader.Read(offset, reader.CountSize(), &entries) || entries == 0 ||
        entries > FileLimits::kMaxTagsPerDirectory) {
        return false;
    }
    const std::uint64_t tableAt = offset + reader.CountSize();
    // A classic directory at offset 8 with 10 entries has its table at 10 and its next offset at
    // 10 + 10 * 12 = 130.
    const std::uint64_t nextAt = tableAt + entries * reader.EntrySize();
    // Reading past the table first shows that the table lies within the file before memory is
    // allocated for it.
    if (!reader.Read(nextAt, reader.OffsetSize(), next)) {
        return false;
    }
    std::vector<unsigned char> table(static_cast<std::size_t>(entries * reader.EntrySize()));
    if (!reader.ReadBytes(tableAt, table.data(), table.size())) {
        return false;
    }
    const std::uint64_t inlineBytes = reader.OffsetSize();
    std::uint64_t outOfLine = 0;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const unsigned char* entry = table.data() + i * reader.EntrySize();
        const std::uint64_t tag = reader.Decode(entry, 2);
        const std::uint64_t type = reader.Decode(entry + 2, 2);
        const std::uint64_t count = reader.Decode(entry + 4, reader.OffsetSize());
        const std::uint64_t size = TypeSize(static_cast<std::uint16_t>(type));
        // Bounds the count before multiplying, so the product cannot wrap. The division rounds up:
        // were the limit 100, 13 values of 8 bytes would pass here and their 104 bytes be refused
        // by the total below. Unknown types have size 0, skip the division and add nothing.
        if (size != 0 && count > (FileLimits::kMaxTagBytesPerDirectory + size - 1) / size) {
            return false;
        }
        const std::uint64_t bytes = size * count;
        // Smaller values sit in the entry itself. Three SHORTs, 6 bytes, are stored elsewhere in
        // classic TIFF but inline in BigTIFF.
        if (bytes > inlineBytes) {
            outOfLine += bytes;
            if (outOfLine > FileLimits::kMaxTagBytesPerDirectory ||
                outOfLine > reader.FileSize() + kSharedTagSlack) {
                return false;
            }
        }
        if (first && tag == TiffFile::kLayerCountTag && count == 1 &&
            (type == kTypeLong || type == kTypeSlong)) {
            // The value follows tag, type and count, at byte 8 of a classic entry and byte 12 of a
            // BigTIFF one.
            const std::uint64_t value = reader.Decode(entry + 4 + reader.OffsetSize(), 4);
            // Keeps the bit pattern, so FFFFFFFF reads as -1; negative counts are passed on to the
            // caller. If the tag is repeated, the last one wins.
            m_layerCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        }
    }
    return true;
}

}  // namespace tv
