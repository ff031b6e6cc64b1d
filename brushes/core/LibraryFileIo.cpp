/*
 * Reads the head of a regular file and replaces a file's content through a temporary file. A
 * replacement resolves links, creates the temporary file beside the target, writes and flushes it,
 * renames it over the target and lastly flushes the directory. That order matters: until the
 * rename, the target still has its old content.
 */
#include "LibraryFileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace tv {

namespace {

constexpr int kTempNameAttempts = 100;
// The process umask narrows this mode when the file is created.
constexpr mode_t kNewFileMode = 0666;

// Reads until count bytes arrived or the file ends; returns the number read, or -1 on error.
ssize_t ReadFully(int fd, std::uint8_t* buffer, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = read(fd, buffer + done, count - done);
        // A signal arrived before any byte was transferred, so the same read is tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

bool WriteFully(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        // A write that returns zero counts as failure, since retrying it could loop forever.
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Resolves a link before the save, because rename would replace the link itself rather than the
// file it points to.
std::filesystem::path FollowLink(const std::filesystem::path& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return path;
    }
    std::error_code error;
    std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target;
}

// Creates a file that did not exist before beside target; returns its descriptor or -1.
int CreateTempBeside(const std::filesystem::path& target, std::filesystem::path& tempPath) {
    // The temporary file must share the target's directory, since rename does not work across file
    // systems.
    const std::string stem = "." + target.filename().string() + ".new-" + std::to_string(getpid());
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        tempPath = target.parent_path() / (stem + "-" + std::to_string(attempt));
        const int fd =
            open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        // Only a name already taken is worth another attempt; other errors, such as a directory
        // without write permission, end the search at once.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// A rename is only durable once the directory holding it is flushed. The new content is complete
// either way, so a failure here is not a failure of the save.
void SyncDirectory(const std::filesystem::path& directory) {
    // A bare file name has an empty parent path, which stands for the current directory.
    const int fd =
        open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

bool WriteTemp(int fd, const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    struct stat info;
    // Unlike the mode given to open, fchmod ignores the umask, so a 0600 target stays 0600. When
    // there is no target to copy from, the creation mode stands.
    if (stat(target.c_str(), &info) == 0 && fchmod(fd, info.st_mode & 07777) != 0) {
        return false;
    }
    return WriteFully(fd, bytes) && fsync(fd) == 0;
}

}  // namespace

FileReadResult ReadFileHead(const std::string& path, std::size_t limit) {
    FileReadResult result;
    // Non-blocking, so that a named pipe in the file's place cannot stall the open.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return result;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return result;
    }
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    // The size is only a snapshot; if the file shrinks before it is read, the later resize drops
    // the unfilled tail.
    result.bytes.resize(size < limit ? size : limit);
    const ssize_t got = ReadFully(fd, result.bytes.data(), result.bytes.size());
    close(fd);
    if (got < 0) {
        result.bytes.clear();
        result.status = FileReadStatus::ReadFailed;
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(got));
    result.status = FileReadStatus::Read;
    return result;
}

bool ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path target = FollowLink(path);
    std::filesystem::path tempPath;
    const int fd = CreateTempBeside(target, tempPath);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteTemp(fd, target, bytes);
    // Close runs even after a failed write, and its own result counts because some file systems
    // report write errors only then.
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(tempPath.c_str(), target.c_str()) != 0) {
        unlink(tempPath.c_str());
        return false;
    }
    SyncDirectory(target.parent_path());
    return true;
}

}  // namespace tv
