/*
 * Keeps one memfd open for the object's life and names it through /proc, so a reader that opens
 * the path sees the latest Fill.
 */
#include "fuzz/MemoryFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace tv {

MemoryFile::MemoryFile() : m_fd(::memfd_create("fuzz-input", MFD_CLOEXEC)) {
    if (m_fd < 0) {
        std::perror("memfd_create");
        std::abort();
    }
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
}

MemoryFile::~MemoryFile() { ::close(m_fd); }

bool MemoryFile::Fill(const std::uint8_t* data, std::size_t size) {
    // Truncating first drops the tail that a longer earlier input would leave behind.
    if (::ftruncate(m_fd, 0) != 0) {
        return false;
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::pwrite(m_fd, data + done, size - done, static_cast<off_t>(done));
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace tv
