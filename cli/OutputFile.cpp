#include "cli/OutputFile.h"

#include <cerrno>
#include <cstring>

#include "pagefile/AtomicFile.h"

namespace tv {

bool OutputFile::Write(const std::string& path, const std::string& bytes, std::string* reason) {
    AtomicFile file;
    errno = 0;
    bool written = file.Begin(path);
    if (written) {
        std::FILE* stream = file.OpenStream();
        written = stream && std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
        written = stream && AtomicFile::CloseStream(stream) && written;
    }
    if (!written || !file.Commit()) {
        *reason = errno != 0 ? std::strerror(errno) : "the file could not be written";
        return false;
    }
    return true;
}

}  // namespace tv
