#include "pagefile/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

namespace tv {

namespace {

// The temporary name repeats the target's name, cut so that it stays within the 255 bytes a
// file name may have.
constexpr std::size_t kMaxBaseNameBytes = 200;
// Hidden temporary names end in this marker and six letters or digits, so that the clean-up
// never touches another program's files.
constexpr const char* kTemporaryMarker = ".tvsave-";
constexpr std::size_t kSuffixLength = 6;
constexpr const char* kSuffixLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMaxLinkHops = 40;
constexpr int kNameAttempts = 100;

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

// The file a save really replaces: the end of a chain of symbolic links rather than the link,
// also when that file does not exist yet.
std::string ResolveTarget(std::string path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) {
            return path;
        }
        path = next.is_absolute() ? next.string() : DirectoryOf(path) + "/" + next.string();
    }
    return path;
}

std::string TemporaryPrefix(const std::string& target) {
    return DirectoryOf(target) + "/." + BaseNameOf(target).substr(0, kMaxBaseNameBytes) +
           kTemporaryMarker;
}

std::string RandomSuffix() {
    static std::minstd_rand generator(std::random_device{}());
    const std::string letters = kSuffixLetters;
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string suffix;
    for (std::size_t i = 0; i < kSuffixLength; ++i) {
        suffix += letters[pick(generator)];
    }
    return suffix;
}

bool IsTemporaryName(const std::string& name) {
    const std::string marker = kTemporaryMarker;
    const std::size_t tail = marker.size() + kSuffixLength;
    if (name.size() <= tail + 1 || name[0] != '.' ||
        name.compare(name.size() - tail, marker.size(), marker) != 0) {
        return false;
    }
    const std::string letters = kSuffixLetters;
    return name.find_first_not_of(letters, name.size() - kSuffixLength) == std::string::npos;
}

bool IsBefore(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// A temporary file of an earlier save that was killed: older than this save, ours, and locked
// by no save still running (every save holds a lock on its temporary file until the rename).
void RemoveIfStale(int directory, const char* name, const timespec& since) {
    const int fd = ::openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        IsBefore(info.st_mtim, since) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        ::unlinkat(directory, name, 0);
    }
    ::close(fd);
}

void RemoveStaleTemporaries(const std::string& directory, const timespec& since) {
    DIR* listing = ::opendir(directory.c_str());
    if (!listing) {
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (IsTemporaryName(entry->d_name)) {
            RemoveIfStale(::dirfd(listing), entry->d_name, since);
        }
    }
    ::closedir(listing);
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

// File systems without unnamed files say so in one of these ways.
bool RefusesUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// An unnamed file gets its name through /proc, the one way open to every user; without /proc
// the temporary file is named from the start.
constexpr const char* kOwnDescriptors = "/proc/self/fd/";

bool CanNameUnnamedFiles() { return ::access(kOwnDescriptors, X_OK) == 0; }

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
    timespec started{};
    ::clock_gettime(CLOCK_REALTIME, &started);
    m_target = ResolveTarget(path);
    if (!CheckTarget()) {
        return false;
    }
    const std::string directory = DirectoryOf(m_target);
    RemoveStaleTemporaries(directory, started);
    return CreateTemporary(directory);
}

// Renaming over the target would succeed for a file the user may not write and would put a
// plain file in the place of a device or a pipe; neither is a save the user asked for.
bool AtomicFile::CheckTarget() {
    struct stat info {};
    if (::lstat(m_target.c_str(), &info) != 0) {
        return errno == ENOENT || Fail(errno);
    }
    if (S_ISLNK(info.st_mode)) {
        return Fail(ELOOP);
    }
    if (S_ISDIR(info.st_mode)) {
        return Fail(EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        return Fail("not a regular file");
    }
    return ::access(m_target.c_str(), W_OK) == 0 || Fail(errno);
}

bool AtomicFile::CreateTemporary(const std::string& directory) {
    const mode_t mode = ModeFor(m_target);
    int fd = -1;
    errno = EOPNOTSUPP;
    if (CanNameUnnamedFiles()) {
        fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    }
    if (fd < 0 && RefusesUnnamedFiles(errno)) {
        std::string pattern = TemporaryPrefix(m_target) + std::string(kSuffixLength, 'X');
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) {
            m_temporary = name.data();
        }
    }
    if (fd < 0) {
        return Fail(errno);
    }
    m_fd = fd;
    ::flock(m_fd, LOCK_EX);
    ::fchmod(m_fd, mode);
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

// The descriptor, and with it the lock that keeps the clean-up of other saves away, is kept
// until the name is the target's.
bool AtomicFile::Commit() {
    if (m_fd < 0) {
        return Fail(EBADF);
    }
    const bool renamed = (::fsync(m_fd) == 0 || Fail(errno)) && NameTemporary() &&
                         (::rename(m_temporary.c_str(), m_target.c_str()) == 0 || Fail(errno));
    if (!renamed) {
        Discard();
        return false;
    }
    m_temporary.clear();
    ::close(m_fd);
    m_fd = -1;
    SyncDirectory(DirectoryOf(m_target));
    return true;
}

// An unnamed file gets a fresh name beside the target, as a link cannot replace a file and
// only a rename replaces the target in one step.
bool AtomicFile::NameTemporary() {
    if (!m_temporary.empty()) {
        return true;
    }
    const std::string self = kOwnDescriptors + std::to_string(m_fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = TemporaryPrefix(m_target) + RandomSuffix();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = name;
            return true;
        }
        if (errno != EEXIST) {
            return Fail(errno);
        }
    }
    return Fail(EEXIST);
}

// Keeps the first reason: later steps of a failed save fail only because an earlier one did.
bool AtomicFile::Fail(int error) { return Fail(std::generic_category().message(error)); }

bool AtomicFile::Fail(const std::string& reason) {
    if (m_reason.empty()) {
        m_reason = reason;
    }
    return false;
}

void AtomicFile::Discard() {
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

}  // namespace tv
