#pragma once

#include <string>

namespace tv {

class AtomicFile;
class Canvas;

// Saves the page's layers and labels as the layered page file (see LayeredFileWriter), straight
// from the live surfaces.
class PageFileWriter {
public:
    // Tells "Unable to save file." when the file cannot be begun or its first page written,
    // "Save image failed." when a later picture fails and "Save label failed." when a label
    // fails. A file already at the path stays as it was unless the whole page was saved.
    static bool Save(const Canvas& canvas, const std::string& path);
    // Writes the page into an atomic file begun here for the path, which the caller commits;
    // tells the same failures as Save before its commit.
    static bool Stage(const Canvas& canvas, AtomicFile& file, const std::string& path);
};

}  // namespace tv
