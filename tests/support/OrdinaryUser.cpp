/*
 * Runs a check without root's rights and brings its text back. For root, Run forks, the child
 * drops its rights, runs the check and writes the text into a pipe, and the parent reads it to the
 * end before collecting the exit status.
 */
#include "support/OrdinaryUser.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tv {

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

std::string ReadAll(int fd) {
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

[[noreturn]] void RunInChild(const std::function<std::string()>& check, int out) {
    std::string result;
    // The groups go first and the user last, since after setuid the process no longer has the
    // right to change its groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0) {
        result = "could not become nobody";
    } else {
        result = check();
    }
    // A short write gives exit status 1, which the parent reports. _exit skips the exit handlers
    // and stdio buffers copied from the parent.
    const ssize_t written = ::write(out, result.data(), result.size());
    ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
}

}  // namespace

std::string OrdinaryUser::Run(const std::function<std::string()>& check) {
    if (::geteuid() != 0) {
        return check();
    }
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return "no pipe to the child";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        RunInChild(check, pipe[1]);
    }
    ::close(pipe[1]);
    // The read ends only when no write end is open, so the parent has closed its own. Reading
    // comes before waitpid because a child with more text than the pipe holds would otherwise
    // block forever.
    const std::string result = child < 0 ? "no child" : ReadAll(pipe[0]);
    ::close(pipe[0]);
    int status = 0;
    if (child > 0 &&
        (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
        return result + " (the child did not end cleanly)";
    }
    return result;
}

void OrdinaryUser::OpenDirectory(const std::string& path) { ::chmod(path.c_str(), 0777); }

}  // namespace tv
