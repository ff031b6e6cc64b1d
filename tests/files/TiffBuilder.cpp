/*
 * Collects data blocks and directories, then lays them out as one TIFF file. AddData fixes a
 * block's offset at once, so a strip can be added first and its offset passed to a page. Build
 * writes the header, the data, the values too long for their entries and finally the directories,
 * then fills in where the first directory starts. Sizes, counts and offsets given by the caller
 * are written unchecked, which is how broken files are made.
 */
#include "TiffBuilder.h"

#include <algorithm>

namespace tv {

namespace {

constexpr std::uint32_t kHeaderBytes = 8;

// Overwrites four bytes already in the buffer; it does not grow it.
void Put32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

void Append(std::vector<unsigned char>& out, const std::vector<unsigned char>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

std::vector<unsigned char> TiffBuilder::Le16(std::uint16_t value) {
    return {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
}

std::vector<unsigned char> TiffBuilder::Le32(std::uint32_t value) {
    return {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
}

std::uint32_t TiffBuilder::AddData(const std::vector<unsigned char>& bytes) {
    // The offset counts from the start of the file. A first block of 5 bytes gets offset 8 and is
    // padded to 6, so the next block gets 14. The padding keeps offsets even, as TIFF asks.
    const auto offset = static_cast<std::uint32_t>(kHeaderBytes + m_data.size());
    Append(m_data, bytes);
    if (m_data.size() % 2 != 0) {
        m_data.push_back(0);
    }
    return offset;
}

int TiffBuilder::AddDirectory() {
    m_directories.emplace_back();
    const int index = static_cast<int>(m_directories.size()) - 1;
    // Only a link still at -1 is set, so one made earlier by LinkTo survives the adding of more
    // directories.
    if (index > 0 && m_directories[index - 1].next == -1) {
        m_directories[index - 1].next = index;
    }
    return index;
}

// The count is not derived from the value bytes, so the two may disagree. The directory index must
// come from AddDirectory.
void TiffBuilder::AddEntry(int directory, std::uint16_t tag, std::uint16_t type,
                           std::uint32_t count, const std::vector<unsigned char>& value) {
    m_directories[directory].entries.push_back(Entry{tag, type, count, value, false, 0});
}

void TiffBuilder::AddRawEntry(int directory, std::uint16_t tag, std::uint16_t type,
                              std::uint32_t count, std::uint32_t value) {
    m_directories[directory].entries.push_back(Entry{tag, type, count, {}, true, value});
}

void TiffBuilder::AddShort(int directory, std::uint16_t tag, std::uint16_t value) {
    AddEntry(directory, tag, kShort, 1, Le16(value));
}

void TiffBuilder::AddLong(int directory, std::uint16_t tag, std::uint32_t value) {
    AddEntry(directory, tag, kLong, 1, Le32(value));
}

void TiffBuilder::AddShorts(int directory, std::uint16_t tag,
                            const std::vector<std::uint16_t>& values) {
    std::vector<unsigned char> bytes;
    for (const std::uint16_t value : values) {
        Append(bytes, Le16(value));
    }
    AddEntry(directory, tag, kShort, static_cast<std::uint32_t>(values.size()), bytes);
}

// The target may be the directory itself or an earlier one, which makes a loop. A target of 0 or
// more must exist by the time Build runs, which looks up its offset.
void TiffBuilder::LinkTo(int directory, int target) { m_directories[directory].next = target; }

int TiffBuilder::AddRgbaPage(std::uint32_t width, std::uint32_t height, std::uint32_t stripOffset,
                             std::uint32_t stripBytes, std::uint16_t compression) {
    const int page = AddDirectory();
    AddLong(page, 256, width);
    AddLong(page, 257, height);
    AddShorts(page, 258, {8, 8, 8, 8});
    AddShort(page, 259, compression);
    AddShort(page, 262, 2);
    AddLong(page, 273, stripOffset);
    AddShort(page, 277, 4);
    // Rows per strip equals the height, so the single offset and byte count cover the whole page.
    AddLong(page, 278, height);
    AddLong(page, 279, stripBytes);
    AddShort(page, 284, 1);
    AddShort(page, 338, 2);
    return page;
}

std::vector<unsigned char> TiffBuilder::Build() const {
    std::vector<unsigned char> out = {'I', 'I', 42, 0, 0, 0, 0, 0};
    // The data must follow the eight header bytes directly, or the offsets AddData returned would
    // be wrong.
    Append(out, m_data);
    // Out-of-line values first, then the directories, each sorted by tag.
    std::vector<std::vector<std::uint32_t>> valueOffsets(m_directories.size());
    for (std::size_t d = 0; d < m_directories.size(); ++d) {
        for (const Entry& entry : m_directories[d].entries) {
            std::uint32_t offset = 0;
            if (!entry.raw && entry.value.size() > 4) {
                offset = static_cast<std::uint32_t>(out.size());
                Append(out, entry.value);
                if (out.size() % 2 != 0) {
                    out.push_back(0);
                }
            }
            // Entries that stay inline or are raw push a 0 too, so that positions here match those
            // in the entries.
            valueOffsets[d].push_back(offset);
        }
    }
    std::vector<std::uint32_t> directoryOffsets;
    std::uint32_t at = static_cast<std::uint32_t>(out.size());
    for (const Directory& directory : m_directories) {
        directoryOffsets.push_back(at);
        // A directory takes a 2-byte count, 12 bytes an entry and a 4-byte link: 138 bytes for the
        // 11 entries of AddRgbaPage. Knowing all offsets beforehand lets links point forwards as
        // well as back.
        at += static_cast<std::uint32_t>(2 + 12 * directory.entries.size() + 4);
    }
    for (std::size_t d = 0; d < m_directories.size(); ++d) {
        const Directory& directory = m_directories[d];
        std::vector<std::size_t> order(directory.entries.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        // Indexes are sorted rather than entries, so each still finds its value offset. Entries
        // with the same tag keep the order they were added in.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return directory.entries[a].tag < directory.entries[b].tag;
        });
        Append(out, Le16(static_cast<std::uint16_t>(directory.entries.size())));
        for (const std::size_t i : order) {
            const Entry& entry = directory.entries[i];
            Append(out, Le16(entry.tag));
            Append(out, Le16(entry.type));
            Append(out, Le32(entry.count));
            std::vector<unsigned char> value(4, 0);
            if (entry.raw) {
                value = Le32(entry.rawValue);
            } else if (entry.value.size() > 4) {
                value = Le32(valueOffsets[d][i]);
            } else {
                // Short values fill the field from the left and the rest stays zero: the short 4
                // becomes 4, 0, 0, 0.
                std::copy(entry.value.begin(), entry.value.end(), value.begin());
            }
            Append(out, value);
        }
        // A link of 0 ends the chain.
        Append(out, Le32(directory.next >= 0 ? directoryOffsets[directory.next] : 0));
    }
    if (!directoryOffsets.empty()) {
        Put32(out, 4, directoryOffsets[0]);
    }
    return out;
}

}  // namespace tv
