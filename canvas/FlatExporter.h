#pragma once

#include <memory>
#include <string>

#include "pagefile/SaveFormat.h"

namespace tv {

class AtomicFile;
class Canvas;
class Surface;

// The page as one picture: every layer, hidden ones too, composed over white from the back layer
// to the front, saved in one of the flat formats.
class FlatExporter {
public:
    // Tells "Unable to save file." when the format is not a flat one or the picture cannot be
    // made or written; a file already at the path is then left as it was.
    static bool Save(const Canvas& canvas, const std::string& path, SaveFormat format);
    // Writes the picture into an atomic file begun here for the path, which the caller commits;
    // tells the same failures as Save before its commit.
    static bool Stage(const Canvas& canvas, AtomicFile& file, const std::string& path,
                      SaveFormat format);
    // The composed picture (straight, opaque); nullptr when memory runs out.
    static std::unique_ptr<Surface> Flatten(const Canvas& canvas);
};

}  // namespace tv
