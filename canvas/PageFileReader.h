#pragma once

#include <cstdint>
#include <string>

#include "pagefile/Failure.h"

namespace tv {

class Canvas;
class InputFile;
class TiffPageReader;

// Loads a file into a canvas that the caller has reset. The format is found from the file's
// content: JPEG, BMP and PNG become one layer; a TIFF with the layer count tag gives that many
// layers with their labels, one without it (or with a count below one) a layer per page. Every
// message names what went wrong, with the file's path and the reason the reader gave; the layers
// read before it stay. Whatever happens, the page ends with at least one layer.
class PageFileReader {
public:
    static bool Load(Canvas& canvas, const std::string& path);

private:
    static bool LoadFile(Canvas& canvas, const std::string& path);
    static void Tell(Canvas& canvas, Failure failure, const std::string& path,
                     const std::string& reason);
    static bool Refuse(Canvas& canvas, const std::string& path, const std::string& reason);
    static bool LoadFlat(Canvas& canvas, const InputFile& file, bool png, bool jpeg);
    static bool LoadTiff(Canvas& canvas, const InputFile& file);
    static bool LoadLayers(Canvas& canvas, TiffPageReader& reader, const std::string& path,
                           std::int64_t count);
    static bool LoadPages(Canvas& canvas, TiffPageReader& reader, const std::string& path);
};

}  // namespace tv
