/*
 * Builds the brush archive in memory by appending to one byte vector, with wider integers split
 * low half first down to WriteByte. WriteObject writes a class tag and then hands itself to the
 * brush's Serialize, which calls back for the name and the numbers. The class indexes carry over
 * between calls, so one writer must produce a whole archive, in record order.
 */
#include "brushes/core/BrushArchiveWriter.h"

#include <cassert>

#include "brushes/core/ArchiveTags.h"
#include "brushes/core/CvellBrush.h"

namespace tv {

void BrushArchiveWriter::WriteByte(std::uint8_t value) { m_bytes.push_back(value); }

void BrushArchiveWriter::WriteWord(std::uint16_t value) {
    WriteByte(static_cast<std::uint8_t>(value & 0xFFu));
    WriteByte(static_cast<std::uint8_t>(value >> 8));
}

void BrushArchiveWriter::WriteDword(std::uint32_t value) {
    WriteWord(static_cast<std::uint16_t>(value & 0xFFFFu));
    WriteWord(static_cast<std::uint16_t>(value >> 16));
}

void BrushArchiveWriter::WriteInt32(std::int32_t value) {
    WriteDword(static_cast<std::uint32_t>(value));
}

void BrushArchiveWriter::WriteBytes(std::string_view bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

void BrushArchiveWriter::WriteString(std::string_view text) {
    const std::size_t length = text.size();
    assert(length <= 0xFFFFFFFFu);
    // A 300-character string (0x012C) gets the prefix FF 2C 01.
    if (length < kByteLengthEscape) {
        WriteByte(static_cast<std::uint8_t>(length));
    } else if (length < kWideStringMarker) {
        WriteByte(kByteLengthEscape);
        WriteWord(static_cast<std::uint16_t>(length));
    } else {
        // Length 65534 lands here too, because as a word it would equal kWideStringMarker.
        WriteByte(kByteLengthEscape);
        WriteWord(kWordLengthEscape);
        WriteDword(static_cast<std::uint32_t>(length));
    }
    WriteBytes(text);
}

void BrushArchiveWriter::WriteObject(const CvellBrush& brush) {
    if (m_classIndex == 0) {
        WriteWord(kNewClassTag);
        WriteWord(CvellBrush::kSchema);
        WriteWord(static_cast<std::uint16_t>(CvellBrush::kClassName.size()));
        WriteBytes(CvellBrush::kClassName);
        // On the first call the class takes index 1 and the brush 2; later brushes refer back with
        // kClassTagFlag | 1.
        m_classIndex = static_cast<std::uint16_t>(m_nextIndex++);
    } else {
        WriteWord(static_cast<std::uint16_t>(kClassTagFlag | m_classIndex));
    }
    ++m_nextIndex;
    brush.Serialize(*this);
}

}  // namespace tv
