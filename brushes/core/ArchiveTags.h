#pragma once

#include <cstdint>

namespace tv {

// Words and bytes with a fixed meaning in the object archive stream.

// Before an object: a class description follows.
constexpr std::uint16_t kNewClassTag = 0xFFFF;
// Before an object: its class is the one numbered by the low 15 bits.
constexpr std::uint16_t kClassTagFlag = 0x8000;
constexpr std::uint16_t kClassIndexMask = 0x7FFF;
// Before an object: a 32-bit tag follows. Only archives of more than 32766 entries write it.
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
// A class name this long or longer is refused.
constexpr std::uint16_t kMaxClassNameLength = 64;

// String length prefixes: the byte 0xFF says a word follows; the word 0xFFFF says a 32-bit
// length follows; the word 0xFFFE says the characters are 16-bit and the length starts over.
constexpr std::uint8_t kByteLengthEscape = 0xFF;
constexpr std::uint16_t kWordLengthEscape = 0xFFFF;
constexpr std::uint16_t kWideStringMarker = 0xFFFE;

}  // namespace tv
