#pragma once

#include <memory>
#include <string>

#include "pagefile/ImageEncoders.h"

namespace tv {

class Canvas;
class Surface;

// The page as one picture: every layer, hidden ones too, composed over white from the back layer
// to the front, saved with one encoder.
class FlatExporter {
public:
    // Tells "Unable to save file." when there is no such encoder or the picture cannot be made or
    // written; a file already at the path is then left as it was.
    static bool Save(const Canvas& canvas, const std::string& path, ImageEncoder encoder);
    // The composed picture (straight, opaque); nullptr when memory runs out.
    static std::unique_ptr<Surface> Flatten(const Canvas& canvas);

private:
    static bool Write(const Surface& image, const std::string& path, ImageEncoder encoder);
};

}  // namespace tv
