#pragma once

#include <string>

namespace tv {

class Canvas;

// The layered page file: a multi-page TIFF with the N layer pictures, front layer first, then
// the N labels in the same order, and the layer count tag on the first page. The pictures go to
// the encoder straight from the live surfaces; nothing is copied.
class PageFileWriter {
public:
    // Tells "Unable to save file." when the file cannot be begun or its first page written,
    // "Save image failed." when a later picture fails and "Save label failed." when a label
    // fails. A file already at the path stays as it was unless the whole page was saved.
    static bool Save(const Canvas& canvas, const std::string& path);

private:
    static const char* Write(const Canvas& canvas, int fd);
};

}  // namespace tv
