#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "canvas/UndoTiles.h"
#include "raster/Rect.h"

namespace tv {

class Surface;

// Keeps a stroke's undo pixels by copy on first touch: before a dab writes into a tile of the
// picture for the first time in the stroke, the tile's pixels are copied. Nothing happens at the
// press and nothing is copied at the end, so a stroke costs its undo step about the area it
// painted, at no moment in one piece.
//
// Which tiles are kept is marked on a grid of the page, one bit a tile; only the marks a stroke
// set are cleared at its end, so the grid is all clear between strokes and is made again only when
// the page or tile size needs a larger one.
class TileCapture {
public:
    // The tile side for dabs this wide: small tips get small tiles, so that a thin stroke keeps
    // little more than its own pixels, and wide ones larger tiles, so that there are fewer to
    // handle.
    static int TileSideFor(int dabWidth);

    // Starts keeping tiles of a picture of this size for a stroke of dabs this wide.
    void Begin(int pageWidth, int pageHeight, int dabWidth);
    bool IsActive() const { return m_tiles != nullptr; }
    // Copies the tiles of the box (cut to the page) that are not kept yet, before it is painted.
    void BeforeWrite(const Surface& picture, const Rect& box);
    // Ends the capture with what it kept; nullptr when memory ran out on the way, for a step
    // that cannot be undone is better kept empty than half.
    std::unique_ptr<UndoTiles> Finish();
    void Abandon();

private:
    // Copies the tile unless it is kept already; false when memory ran out.
    bool Keep(const Surface& picture, std::uint32_t index);
    void ClearMarks();

    std::unique_ptr<UndoTiles> m_tiles;
    std::vector<std::uint64_t> m_marks;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    bool m_failed = false;
};

}  // namespace tv
