/*
 * Reads small system text files afresh on each call and picks unsigned decimal numbers out of
 * them. Lines does all the file access; Field and Number look through its result and hand the text
 * to ParseNumber, and a failure at any stage comes back as nullopt.
 */
#include "raster/ProcFile.h"

#include <charconv>
#include <fstream>
#include <limits>

namespace tv {

namespace {

std::optional<std::uint64_t> ParseNumber(const std::string& text, std::size_t from) {
    const std::size_t start = text.find_first_not_of(" \t", from);
    if (start == std::string::npos) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first non-digit, so "  123 kB" gives 123, while "max" or a value
    // beyond 64 bits gives an error.
    const auto [next, error] = std::from_chars(text.data() + start, end, value);
    if (error != std::errc{} || next == text.data() + start) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::vector<std::string> ProcFile::Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::optional<std::uint64_t> ProcFile::Field(const std::string& path, const std::string& key,
                                             std::uint64_t unit) {
    for (const std::string& line : Lines(path)) {
        if (line.compare(0, key.size(), key) != 0) {
            continue;
        }
        const std::optional<std::uint64_t> value = ParseNumber(line, key.size());
        // Dividing first keeps the product from wrapping; the unit must not be 0. A bad number on
        // the first matching line ends the search.
        if (!value || *value > std::numeric_limits<std::uint64_t>::max() / unit) {
            return std::nullopt;
        }
        return *value * unit;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> ProcFile::Number(const std::string& path) {
    const std::vector<std::string> lines = Lines(path);
    return lines.empty() ? std::nullopt : ParseNumber(lines.front(), 0);
}

}  // namespace tv
