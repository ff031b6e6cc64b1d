#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tv {

class CvellBrush;

// Why reading a brush archive stopped.
enum class ArchiveError {
    None,
    EndOfData,          // the bytes end inside an object
    UnknownClass,       // a class description names another class
    ClassNameTooLong,   // a class description's name has 64 or more characters
    BadSchema,          // the class description of CvellBrush carries another schema
    BadClassReference,  // a class reference to an index that is no class description
    UnsupportedTag,     // a null object, an object reference or a 32-bit tag
};

// Reads the object archive stream that BrushArchiveWriter writes, from bytes held in memory.
// Every read is checked against the bytes left: the first failure is kept, and every later read
// returns zero or nothing without looking at the bytes, so a caller may check once at the end.
// Nothing is allocated for a length before the bytes it announces are known to be there.
class BrushArchiveReader {
public:
    explicit BrushArchiveReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool Ok() const { return m_error == ArchiveError::None; }
    ArchiveError Error() const { return m_error; }
    std::size_t Position() const { return m_position; }

    std::uint8_t ReadByte();
    std::uint16_t ReadWord();
    std::uint32_t ReadDword();
    std::int32_t ReadInt32();
    // A string in either character width; 16-bit names come back as UTF-8. The name ends at its
    // first NUL character.
    std::string ReadString();
    // Reads the class tag (and the class description when one comes) and then the record.
    // On failure the brush is left unchanged.
    ArchiveError ReadObject(CvellBrush& brush);

private:
    bool Take(std::uint64_t count);
    std::uint64_t ReadLength(std::uint8_t first);
    void ReadClassDescription();
    void CheckClassReference(std::uint16_t tag);
    void Fail(ArchiveError error);

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
    ArchiveError m_error = ArchiveError::None;
    // What each archive index stands for: true for a class description, false for an object.
    // Index 0 is the null object.
    std::vector<bool> m_isClass{false};
};

}  // namespace tv
