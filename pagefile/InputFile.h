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

    const std::string& Path() const { return m_path; }
    // Why the last Open or read failed: the system's text, or what was wrong with the file.
    const std::string& Reason() const { return m_reason; }

private:
    bool Fail(const std::string& reason) const;

    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::string m_path;
    // Reads are const, as every decoder shares the one open file; the reason of a failed one is
    // only a record for the message.
    mutable std::string m_reason;
};

}  // namespace tv
