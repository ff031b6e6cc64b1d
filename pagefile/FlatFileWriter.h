#pragma once

#include <string>

#include "pagefile/SaveFormat.h"

namespace tv {

class AtomicFile;
class Surface;

// One straight, opaque picture in a flat format, through the atomic file.
class FlatFileWriter {
public:
    // False when the format is not a flat one or the file cannot be written; a file already at
    // the path is then left as it was, and reason says why as far as the system or the
    // encoder said.
    static bool Save(const Surface& image, const std::string& path, SaveFormat format,
                     std::string& reason);
    // The same picture written into an atomic file begun here, which the caller commits.
    static bool Stage(AtomicFile& file, const Surface& image, const std::string& path,
                      SaveFormat format, std::string& reason);
};

}  // namespace tv
