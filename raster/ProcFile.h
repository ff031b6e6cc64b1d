#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tv {

// Small text files of /proc and /sys, read whole.
class ProcFile {
public:
    // The lines of the file; none when it cannot be read.
    static std::vector<std::string> Lines(const std::string& path);
    // The number that follows "key" at the start of a line ("MemAvailable:   123 kB"), times the
    // unit; absent when no line has it.
    static std::optional<std::uint64_t> Field(const std::string& path, const std::string& key,
                                              std::uint64_t unit);
    // The file's first word as a number; absent for "max", an empty file or a missing one.
    static std::optional<std::uint64_t> Number(const std::string& path);
};

}  // namespace tv
