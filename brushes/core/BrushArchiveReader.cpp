/*
 * Decodes brush records from a byte span with a single forward cursor. Every read goes through
 * Take, which checks the remaining length and advances; the first failure stays in m_error and
 * blocks all later reads. ReadObject handles the class tag, then hands the reader to the brush,
 * which pulls its own fields. Classes and objects share one index sequence, so objects must be
 * read in stream order for later class references to resolve.
 */
#include "brushes/core/BrushArchiveReader.h"

#include <algorithm>

#include "brushes/core/ArchiveTags.h"
#include "brushes/core/CvellBrush.h"
#include "brushes/core/NameEncoding.h"

namespace tv {

void BrushArchiveReader::Fail(ArchiveError error) {
    if (m_error == ArchiveError::None) {
        m_error = error;
    }
}

// Consumes count bytes when they are all there; the bytes then start at m_position - count.
bool BrushArchiveReader::Take(std::uint64_t count) {
    if (!Ok()) {
        return false;
    }
    // Subtracting is safe from wrapping because m_position never passes the size, whereas adding a
    // huge count to the position could wrap. Once the test passes, count also fits in size_t.
    if (count > m_bytes.size() - m_position) {
        Fail(ArchiveError::EndOfData);
        return false;
    }
    m_position += static_cast<std::size_t>(count);
    return true;
}

std::uint8_t BrushArchiveReader::ReadByte() { return Take(1) ? m_bytes[m_position - 1] : 0; }

// Low byte first: the bytes 34 12 give 0x1234. With a single byte left nothing is consumed.
std::uint16_t BrushArchiveReader::ReadWord() {
    if (!Take(2)) {
        return 0;
    }
    const std::uint8_t* p = &m_bytes[m_position - 2];
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t BrushArchiveReader::ReadDword() {
    // Two statements fix the reading order; within one expression the compiler could evaluate the
    // high word first.
    const std::uint32_t low = ReadWord();
    const std::uint32_t high = ReadWord();
    return low | (high << 16);
}

std::int32_t BrushArchiveReader::ReadInt32() { return static_cast<std::int32_t>(ReadDword()); }

// The rest of a length prefix once its first byte is known: a byte below 0xFF is the length;
// otherwise a word below 0xFFFF is; otherwise a 32-bit word follows.
std::uint64_t BrushArchiveReader::ReadLength(std::uint8_t first) {
    if (first < kByteLengthEscape) {
        return first;
    }
    const std::uint16_t word = ReadWord();
    // The wide marker 0xFFFE has no special meaning here and counts as a length of 65534; only
    // ReadString looks for it.
    if (word < kWordLengthEscape) {
        return word;
    }
    return ReadDword();
}

// The byte 05 announces 5 characters, FF 2C 01 announces 300, and FF FE FF 03 announces 3 wide
// characters, thus 6 bytes.
std::string BrushArchiveReader::ReadString() {
    const std::uint8_t first = ReadByte();
    bool wide = false;
    std::uint64_t length = first;
    if (first == kByteLengthEscape) {
        const std::uint16_t word = ReadWord();
        if (word == kWideStringMarker) {
            wide = true;
            length = ReadLength(ReadByte());
        } else {
            length = word < kWordLengthEscape ? word : ReadDword();
        }
    }
    // Doubling happens in 64 bits, so even the largest 32-bit length cannot wrap to a small count
    // that Take would accept.
    const std::uint64_t byteCount = wide ? length * 2 : length;
    if (!Take(byteCount)) {
        return {};
    }
    const std::span<const std::uint8_t> chars = m_bytes.subspan(
        m_position - static_cast<std::size_t>(byteCount), static_cast<std::size_t>(byteCount));
    if (wide) {
        return WideNameToNarrow(chars);
    }
    // The cut at the NUL affects only the returned name; the cursor has already passed all the
    // announced bytes.
    const auto end = std::find(chars.begin(), chars.end(), std::uint8_t{0});
    return std::string(chars.begin(), end);
}

void BrushArchiveReader::ReadClassDescription() {
    const std::uint16_t schema = ReadWord();
    const std::uint16_t length = ReadWord();
    if (!Ok()) {
        return;
    }
    if (length >= kMaxClassNameLength) {
        Fail(ArchiveError::ClassNameTooLong);
        return;
    }
    if (!Take(length)) {
        return;
    }
    const std::string_view className(reinterpret_cast<const char*>(&m_bytes[m_position - length]),
                                     length);
    // The name is tested before the schema, so a foreign class is reported as unknown whatever its
    // schema. Only an accepted class takes an index.
    if (className != CvellBrush::kClassName) {
        Fail(ArchiveError::UnknownClass);
    } else if (schema != CvellBrush::kSchema) {
        Fail(ArchiveError::BadSchema);
    } else {
        m_isClass.push_back(true);
    }
}

void BrushArchiveReader::CheckClassReference(std::uint16_t tag) {
    // Tag 0x8001 means index 1, the first class description. Index 0 is refused because its entry
    // is false.
    const std::size_t index = tag & kClassIndexMask;
    if (index >= m_isClass.size() || !m_isClass[index]) {
        Fail(ArchiveError::BadClassReference);
    }
}

ArchiveError BrushArchiveReader::ReadObject(CvellBrush& brush) {
    const std::uint16_t tag = ReadWord();
    if (!Ok()) {
        return m_error;
    }
    // This test must come first: 0xFFFF also has the class flag set and would otherwise be taken
    // for a reference to index 0x7FFF.
    if (tag == kNewClassTag) {
        ReadClassDescription();
    } else if (tag == kBigObjectTag || (tag & kClassTagFlag) == 0) {
        Fail(ArchiveError::UnsupportedTag);
    } else {
        CheckClassReference(tag);
    }
    if (!Ok()) {
        return m_error;
    }
    // The object takes its index before its record is read. In a fresh archive the first class is
    // 1 and its object 2; a second object tagged 0x8001 becomes 3.
    m_isClass.push_back(false);
    brush.Serialize(*this);
    return m_error;
}

}  // namespace tv
