#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tv {

// A regular file that lives in memory only, refilled with each input, for readers that take a
// path: the loader opens it by name as it would open a file on disk, with no disk in the way.
class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the file's whole content; false when it cannot be written.
    bool Fill(const std::uint8_t* data, std::size_t size);
    const std::string& Path() const { return m_path; }

private:
    int m_fd = -1;
    std::string m_path;
};

}  // namespace tv
