#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/MemoryGrant.h"
#include "raster/Rect.h"

namespace tv {

class Surface;

// The square tiles of one layer picture that a stroke wrote into, each with the pixels of the
// other side of the step: before the stroke while the stroke shows, after it once undone.
// Applying the step in either direction exchanges the kept pixels with the picture's, so one
// copy serves undo and redo, and the history's order keeps them right: a step is undone only
// when every later one is undone, so its tiles then hold exactly what it painted.
//
// Pixels stay in the picture's own (premultiplied) form and are moved as bytes, never converted.
// Tiles are numbered row by row on the grid of the page the stroke was painted on; a tile at the
// right or bottom edge of that page keeps only the part on it, so a page grown since still gets
// back exactly the pixels the stroke could have changed.
class UndoTiles {
public:
    UndoTiles(int tileSide, int pageWidth, int pageHeight);
    UndoTiles(const UndoTiles&) = delete;
    UndoTiles& operator=(const UndoTiles&) = delete;

    int GetTileSide() const { return m_side; }
    int GetColumns() const { return m_columns; }
    int GetTileCount() const { return static_cast<int>(m_indices.size()); }
    // The number of the tile in this slot, counted in the order the tiles were added.
    std::uint32_t GetIndex(int slot) const { return m_indices[static_cast<std::size_t>(slot)]; }
    // The tile's area on the page it was painted on.
    Rect TileArea(std::uint32_t index) const;
    // The union of the kept tiles; empty with none.
    Rect Bounds() const;

    // Copies the tile's pixels from the picture; false when memory runs out.
    bool Add(const Surface& picture, std::uint32_t index);
    // Gives back the storage the last tiles did not use, once no tile follows.
    void Trim();
    // Swaps the kept pixels with the picture's in every tile.
    void Exchange(Surface& picture);

    // Every byte the tiles keep: pixels, tile numbers and the bookkeeping.
    std::size_t ByteCount() const;

private:
    std::size_t TilePixels() const { return static_cast<std::size_t>(m_side) * m_side; }
    // Tile pixels, granted by the page's memory budget like every picture.
    struct Chunk {
        std::unique_ptr<std::uint32_t[]> pixels;
        MemoryGrant grant;
    };

    std::uint32_t* TileStore(std::size_t slot) const;
    // The one place tile storage is allocated; no pixels when the budget or memory runs out.
    static Chunk AllocateChunk(std::size_t pixels);

    int m_side;
    int m_pageWidth;
    int m_pageHeight;
    int m_columns;
    std::vector<std::uint32_t> m_indices;
    // Tiles in the order they were added, a fixed number to a chunk; the last may be shorter.
    std::vector<Chunk> m_chunks;
    std::size_t m_lastChunkPixels = 0;
};

}  // namespace tv
