#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// Builds brush library bytes by hand, straight from the file layout (little-endian words and
// 32-bit words, length-prefixed names, class tags), so that tests never take the writer's word for
// what the bytes should be.
class ArchiveBytes {
public:
    ArchiveBytes& Byte(std::uint8_t value);
    ArchiveBytes& Word(std::uint16_t value);
    ArchiveBytes& Dword(std::uint32_t value);
    ArchiveBytes& Text(std::string_view text);
    ArchiveBytes& Utf16(std::u16string_view text);
    ArchiveBytes& Repeat(std::uint8_t value, std::size_t count);
    ArchiveBytes& Append(const ArchiveBytes& other);

    // FF FF, schema 0, the name length 10, "CvellBrush".
    ArchiveBytes& ClassDescription();
    // The class reference 0x8001 that introduces every object after the first.
    ArchiveBytes& ClassReference();
    // A record whose name is shorter than 255 characters: a one-byte length, the characters,
    // the kind and the six parameters.
    ArchiveBytes& ShortRecord(std::string_view name, std::int32_t kind,
                              const std::array<std::int32_t, 6>& params);

    const std::vector<std::uint8_t>& Data() const { return m_bytes; }
    std::size_t Size() const { return m_bytes.size(); }
    ArchiveBytes Head(std::size_t count) const;

private:
    std::vector<std::uint8_t> m_bytes;
};

// One custom slot as the tests describe it.
struct SlotValues {
    std::string name;
    std::int32_t kind = 0;
    std::array<std::int32_t, 6> params{};
};

// A library file of the first count short-named slots (all ten by default), laid out as the
// program writes it.
ArchiveBytes CanonicalFile(const std::array<SlotValues, 10>& slots, std::size_t count = 10);

}  // namespace tv
