#include "cli/OutputFile.h"

#include <cerrno>
#include <cstring>

#include "pagefile/AtomicFile.h"

namespace tv {

bool OutputFile::Write(const std::string& path, const std::string& bytes, std::string* reason) {
    errno = 0;
    if (!AtomicFile::WriteWhole(path, bytes.data(), bytes.size())) {
        *reason = errno != 0 ? std::strerror(errno) : "the file could not be written";
        return false;
    }
    return true;
}

}  // namespace tv
