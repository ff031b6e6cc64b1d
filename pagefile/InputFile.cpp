/*
 * Opens a regular file and serves it in two ways, by positioned reads and as stdio streams. Open
 * fixes the descriptor and the size, and ReadAt checks its requests against that size. Streams run
 * on duplicates of the descriptor, so closing one leaves the file open. Failures in Open and
 * ReadAt pass through Fail, which records the text.
 */
#include "pagefile/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tv {

namespace {

std::string SystemReason(int error = errno) { return std::generic_category().message(error); }

}  // namespace

InputFile::~InputFile() { Close(); }

bool InputFile::Open(const std::string& path) {
    Close();
    m_path = path;
    m_reason.clear();
    // Without O_NONBLOCK a named pipe would block the open until some writer came; it is
    // refused below like anything else that is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return Fail(SystemReason());
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Taken before close, which may overwrite errno.
        const std::string reason = SystemReason();
        ::close(fd);
        return Fail(reason);
    }
    if (!S_ISREG(info.st_mode) || info.st_size < 0) {
        ::close(fd);
        return Fail(S_ISDIR(info.st_mode) ? SystemReason(EISDIR) : "not a regular file");
    }
    m_fd = fd;
    m_size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

void InputFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = -1;
    m_size = 0;
}

bool InputFile::Fail(const std::string& reason) const {
    m_reason = reason;
    return false;
}

bool InputFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const {
    // Subtracting avoids the overflow that offset + count could have. With size 100 and offset 90,
    // a count of 20 exceeds the 10 bytes left and is refused.
    if (m_fd < 0 || offset > m_size || count > m_size - offset) {
        return Fail("the file ends early");
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(m_fd, bytes + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Fail(SystemReason());
        }
        // The range was checked above, so an end of file here means the file has shrunk since
        // Open.
        if (got == 0) {
            return Fail("the file ends early");
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

std::FILE* InputFile::OpenStream() const {
    const int fd = m_fd < 0 ? -1 : ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, "rb");
    if (!stream) {
        ::close(fd);
        return nullptr;
    }
    // A duplicated descriptor shares its file position with the original, so an earlier stream may
    // have moved it. Two streams in use at once would therefore disturb each other; pread in
    // ReadAt neither uses nor moves that position.
    std::rewind(stream);
    return stream;
}

}  // namespace tv
