#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tv {

// A regular file opened for reading, with its size taken once. Reads are positioned and never
// go past the size known at opening.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False when the path cannot be opened or is not a regular file.
    bool Open(const std::string& path);
    void Close();

    int Descriptor() const { return m_fd; }
    std::uint64_t Size() const { return m_size; }
    // Reads exactly count bytes at offset; false when they are not all there.
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const;
    // A stream from the start of the file over a new descriptor, for decoders that read streams;
    // the caller closes it. nullptr when none can be had.
    std::FILE* OpenStream() const;

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

}  // namespace tv
