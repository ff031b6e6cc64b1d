#pragma once

#include <string>

namespace tv {

// Writes a whole file or nothing: the bytes go to a temporary file beside the target, which
// replaces the target only once it is complete on disk.
class OutputFile {
public:
    // False with a reason when the file could not be written; the old file is then untouched.
    static bool Write(const std::string& path, const std::string& bytes, std::string* reason);
};

}  // namespace tv
