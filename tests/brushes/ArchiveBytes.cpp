/*
 * Appends to one byte vector, the wider calls built from the narrower, low byte first. Each
 * builder returns the same object, so calls chain in the order of the file; CanonicalFile does
 * this for whole slots.
 */
#include "ArchiveBytes.h"

#include <cassert>

namespace tv {

ArchiveBytes& ArchiveBytes::Byte(std::uint8_t value) {
    m_bytes.push_back(value);
    return *this;
}

ArchiveBytes& ArchiveBytes::Word(std::uint16_t value) {
    // 0x8001 becomes 01 80.
    return Byte(value & 0xFF).Byte(value >> 8);
}

ArchiveBytes& ArchiveBytes::Dword(std::uint32_t value) {
    return Word(value & 0xFFFF).Word(value >> 16);
}

ArchiveBytes& ArchiveBytes::Text(std::string_view text) {
    // Characters only: no length and no terminator, which the caller writes where the layout has
    // them.
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return *this;
}

ArchiveBytes& ArchiveBytes::Utf16(std::u16string_view text) {
    for (const char16_t unit : text) {
        Word(unit);
    }
    return *this;
}

ArchiveBytes& ArchiveBytes::Repeat(std::uint8_t value, std::size_t count) {
    m_bytes.insert(m_bytes.end(), count, value);
    return *this;
}

ArchiveBytes& ArchiveBytes::Append(const ArchiveBytes& other) {
    m_bytes.insert(m_bytes.end(), other.m_bytes.begin(), other.m_bytes.end());
    return *this;
}

ArchiveBytes& ArchiveBytes::ClassDescription() {
    return Word(0xFFFF).Word(0x0000).Word(0x000A).Text("CvellBrush");
}

ArchiveBytes& ArchiveBytes::ClassReference() { return Word(0x8001); }

ArchiveBytes& ArchiveBytes::ShortRecord(std::string_view name, std::int32_t kind,
                                        const std::array<std::int32_t, 6>& params) {
    // 255 is the byte that announces a longer length form, so it cannot be a one-byte length. An
    // empty name gives 1 + 4 + 24 = 29 bytes.
    assert(name.size() < 255);
    Byte(static_cast<std::uint8_t>(name.size())).Text(name).Dword(static_cast<std::uint32_t>(kind));
    for (const std::int32_t value : params) {
        Dword(static_cast<std::uint32_t>(value));
    }
    return *this;
}

ArchiveBytes ArchiveBytes::Head(std::size_t count) const {
    ArchiveBytes head;
    // count must be at most Size().
    head.m_bytes.assign(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(count));
    return head;
}

ArchiveBytes CanonicalFile(const std::array<SlotValues, 10>& slots, std::size_t count) {
    ArchiveBytes file;
    // A count above ten stops at the tenth slot, and 0 gives an empty file.
    for (std::size_t slot = 0; slot < count && slot < slots.size(); ++slot) {
        if (slot == 0) {
            file.ClassDescription();
        } else {
            file.ClassReference();
        }
        file.ShortRecord(slots[slot].name, slots[slot].kind, slots[slot].params);
    }
    return file;
}

}  // namespace tv
