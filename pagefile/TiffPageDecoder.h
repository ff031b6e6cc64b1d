#pragma once

#include <cstdint>

namespace tv {

class DrawAgent;
class TiffFile;

// Turns the current directory of a TIFF file into pixels drawn 1:1 at (0, 0) onto a target,
// clipped to it, in bands of rows so that no page-size buffer is needed.
//
// Pages in this program's own form (8-bit RGB plus unassociated alpha, contiguous strips, top
// row first) are read strip by strip and handed over as the straight values they hold. Every
// other page goes through libtiff's RGBA image reader, which accepts any compression, bit depth
// and photometric interpretation it can convert; that reader yields premultiplied values.
class TiffPageDecoder {
public:
    TiffPageDecoder(TiffFile& file, std::uint64_t fileSize) : m_file(file), m_fileSize(fileSize) {}

    // Whether the directory describes a page that can be decoded: its size within FileLimits,
    // its data inside the file, its compression and layout known to libtiff. Nothing is read.
    bool CanDecode() const;
    // Draws the page; false when it cannot be decoded or its data turn out damaged, in which case
    // the rows before the damage have been drawn.
    bool Draw(DrawAgent& target);

private:
    bool IsOwnLayout() const;
    bool DataInsideFile() const;
    bool DrawStrips(DrawAgent& target, int width, int height, int rows);
    bool DrawRgbaImage(DrawAgent& target, int width, int height, int rows);

    TiffFile& m_file;
    std::uint64_t m_fileSize;
};

}  // namespace tv
