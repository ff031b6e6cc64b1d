#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tv {

// Records the system calls by which a save puts its file in place. The test executable that
// links this is built with the linker's --wrap for open, fsync, linkat and rename, so the calls
// of the code under test come here first and then go on to the system as they were.
class SystemCallLog {
public:
    enum class Kind { SyncFile, SyncDirectory, Link, Rename };
    struct Call {
        Kind kind;
        // The file or directory the call was about: its inode, and for a file its size then.
        ino_t inode = 0;
        off_t size = 0;
        std::string from;
        std::string to;
    };

    static void Start();
    static std::vector<Call> Stop();
    // While set, opening an unnamed file fails as on a file system that has none.
    static void RefuseUnnamedFiles(bool refuse);
};

}  // namespace tv
