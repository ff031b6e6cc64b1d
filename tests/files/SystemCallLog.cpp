/*
 * Passes open, fsync, linkat and rename on to the system through the linker's __wrap_ and __real_
 * names. The wrappers share one state: the last three log their calls between Start and Stop,
 * while open is never logged but can be made to refuse unnamed files, recording or not.
 */
#include "SystemCallLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

extern "C" {
int __real_open(const char* path, int flags, ...);
int __real_fsync(int fd);
int __real_linkat(int fromDirectory, const char* from, int toDirectory, const char* to, int flags);
int __real_rename(const char* from, const char* to);
}

namespace tv {

namespace {

struct LogState {
    bool recording = false;
    bool refuseUnnamed = false;
    std::vector<SystemCallLog::Call> calls;
};

// Built on first use, so a wrapped call made during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

void Record(SystemCallLog::Call call) {
    if (State().recording) {
        State().calls.push_back(std::move(call));
    }
}

}  // namespace

void SystemCallLog::Start() {
    State().calls.clear();
    State().recording = true;
}

std::vector<SystemCallLog::Call> SystemCallLog::Stop() {
    State().recording = false;
    return std::move(State().calls);
}

void SystemCallLog::RefuseUnnamedFiles(bool refuse) { State().refuseUnnamed = refuse; }

}  // namespace tv

extern "C" {

int __wrap_open(const char* path, int flags, ...) {
    mode_t mode = 0;
    // O_TMPFILE includes the bits of O_DIRECTORY, so all its bits are compared. A plain directory
    // open passes no mode, and none may be read.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, unsigned));
        va_end(arguments);
    }
    if ((flags & O_TMPFILE) == O_TMPFILE && tv::State().refuseUnnamed) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return __real_open(path, flags, mode);
}

int __wrap_fsync(int fd) {
    struct stat info {};
    ::fstat(fd, &info);
    using Kind = tv::SystemCallLog::Kind;
    // Taken before the sync, so the size is the one the file had when fsync was called.
    tv::Record({S_ISDIR(info.st_mode) ? Kind::SyncDirectory : Kind::SyncFile, info.st_ino,
                info.st_size, "", ""});
    return __real_fsync(fd);
}

int __wrap_linkat(int fromDirectory, const char* from, int toDirectory, const char* to, int flags) {
    const int result = __real_linkat(fromDirectory, from, toDirectory, to, flags);
    tv::Record({tv::SystemCallLog::Kind::Link, 0, 0, from, to});
    return result;
}

int __wrap_rename(const char* from, const char* to) {
    tv::Record({tv::SystemCallLog::Kind::Rename, 0, 0, from, to});
    return __real_rename(from, to);
}
}
