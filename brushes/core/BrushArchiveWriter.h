#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tv {

class CvellBrush;

// Writes brush records as the object archive stream of the Windows class framework, byte for
// byte: little-endian integers, length-prefixed 8-bit strings, and before each object either the
// class description (the first time) or a reference to it.
class BrushArchiveWriter {
public:
    void WriteByte(std::uint8_t value);
    void WriteWord(std::uint16_t value);
    void WriteDword(std::uint32_t value);
    void WriteInt32(std::int32_t value);
    void WriteBytes(std::string_view bytes);
    // A length prefix (one byte below 255; 0xFF and a word up to 65533; 0xFF, the word 0xFFFF
    // and a 32-bit word beyond) followed by the characters, no terminator.
    void WriteString(std::string_view text);
    void WriteObject(const CvellBrush& brush);

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    // The archive numbers what it stores from 1 (0 stands for a null object): the class
    // description takes the first index, every object the next one.
    std::uint32_t m_nextIndex = 1;
    std::uint16_t m_classIndex = 0;
};

}  // namespace tv
