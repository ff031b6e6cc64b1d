#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tv {

// Brush names are 8-bit strings. On Windows they were in the system code page; Linux has no
// system code page, so here 8-bit names are UTF-8, and a name stored in 16-bit characters
// (UTF-16LE) is converted to UTF-8. The name ends at its first NUL character; a surrogate
// without its partner becomes U+FFFD.
std::string WideNameToNarrow(std::span<const std::uint8_t> utf16le);

}  // namespace tv
