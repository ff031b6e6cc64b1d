#include "pagefile/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace tv {

namespace {

// The temporary name repeats the target's name, cut so that it stays within the 255 bytes a
// file name may have.
constexpr std::size_t kMaxBaseNameBytes = 200;

// The file a save really replaces: the target of a symbolic link rather than the link.
std::string ResolveTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return path;
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {
        return path;
    }
    std::string result(resolved);
    std::free(resolved);
    return result;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The permissions a new file at the target would get; an existing file keeps its own.
mode_t ModeFor(const std::string& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        return info.st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void SyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::WriteWhole(const std::string& path, const void* bytes, std::size_t size,
                            std::string& reason) {
    AtomicFile file;
    std::FILE* stream = file.Begin(path) ? file.OpenStream() : nullptr;
    if (!stream) {
        reason = file.Reason();
        return false;
    }
    const bool written = std::fwrite(bytes, 1, size, stream) == size || file.Fail(errno);
    const bool closed = file.CloseStream(stream);
    const bool saved = written && closed && file.Commit();
    reason = file.Reason();
    return saved;
}

bool AtomicFile::Begin(const std::string& path) {
    Discard();
    m_reason.clear();
    if (path.empty() || path.back() == '/') {
        return Fail(path.empty() ? ENOENT : EISDIR);
    }
    m_target = ResolveTarget(path);
    const std::string directory = DirectoryOf(m_target);
    std::string pattern =
        directory + "/." + BaseNameOf(m_target).substr(0, kMaxBaseNameBytes) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return Fail(errno);
    }
    m_fd = fd;
    m_temporary = name.data();
    ::fchmod(m_fd, ModeFor(m_target));
    return true;
}

std::FILE* AtomicFile::OpenStream() {
    const int fd = m_fd < 0 ? -1 : ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        Fail(m_fd < 0 ? EBADF : errno);
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, "wb");
    if (!stream) {
        Fail(errno);
        ::close(fd);
    }
    return stream;
}

// A stream left in error by a write before the flush no longer holds that write's errno; it
// counts as an input/output error.
bool AtomicFile::CloseStream(std::FILE* stream) {
    const bool flushed = std::fflush(stream) == 0;
    const int flushError = errno;
    const bool written = flushed && !std::ferror(stream);
    const bool closed = std::fclose(stream) == 0;
    if (!written) {
        return Fail(flushed ? EIO : flushError);
    }
    return closed || Fail(errno);
}

bool AtomicFile::Commit() {
    if (m_fd < 0) {
        return Fail(EBADF);
    }
    const bool synced = ::fsync(m_fd) == 0 || Fail(errno);
    const bool closed = ::close(m_fd) == 0 || Fail(errno);
    m_fd = -1;
    const bool renamed =
        synced && closed && (::rename(m_temporary.c_str(), m_target.c_str()) == 0 || Fail(errno));
    if (!renamed) {
        Discard();
        return false;
    }
    m_temporary.clear();
    SyncDirectory(DirectoryOf(m_target));
    return true;
}

// Keeps the first reason: later steps of a failed save fail only because an earlier one did.
bool AtomicFile::Fail(int error) {
    if (m_reason.empty()) {
        m_reason = std::generic_category().message(error);
    }
    return false;
}

void AtomicFile::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

}  // namespace tv
