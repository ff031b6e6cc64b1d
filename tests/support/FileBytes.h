#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// The whole of a file; empty when it cannot be read.
std::vector<std::uint8_t> ReadBytes(const std::string& path);
// The same bytes as text, for what a program printed into a file.
std::string ReadText(const std::string& path);

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace tv
