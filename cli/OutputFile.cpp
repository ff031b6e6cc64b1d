/*
 * Hands the whole write to AtomicFile and gives a failure that came without a reason a general
 * one.
 */
#include "cli/OutputFile.h"

#include "pagefile/AtomicFile.h"

namespace tv {

bool OutputFile::Write(const std::string& path, const std::string& bytes, std::string* reason) {
    if (!AtomicFile::WriteWhole(path, bytes.data(), bytes.size(), *reason)) {
        if (reason->empty()) {
            *reason = "the file could not be written";
        }
        return false;
    }
    return true;
}

}  // namespace tv
