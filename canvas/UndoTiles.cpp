/*
 * Keeps the pixels of chosen page tiles in chunks of 64 and swaps them with a picture's. A slot,
 * the order of adding, links the two lists: m_indices[slot] says which tile it is, while slot / 64
 * and slot % 64 say where its pixels lie. Add fills the slots, Trim then shortens the last chunk,
 * and Exchange can run any number of times afterwards. Add must not follow a Trim that shortened a
 * chunk, because the slot arithmetic takes that chunk to be full length.
 */
#include "canvas/UndoTiles.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "raster/MemoryBudget.h"
#include "raster/Surface.h"

namespace tv {

namespace {

// Tiles are stored this many to an allocation: few enough that a short stroke's spare room is
// small, many enough that allocations stay rare.
constexpr std::size_t kTilesPerChunk = 64;

Rect PictureBounds(const Surface& picture) { return Rect{0, 0, picture.Width(), picture.Height()}; }

// Room for one more element, doubling as push_back would, but reporting a failure instead of
// throwing it.
template <typename T>
bool MakeRoomForOne(std::vector<T>& values) {
    if (values.size() < values.capacity()) {
        return true;
    }
    try {
        values.reserve(std::max<std::size_t>(16, values.capacity() * 2));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

// Columns round up, so a partial tile covers the right edge: a page 1000 wide with side 64 gets
// 1063 / 64 = 16 columns, the last one 40 pixels wide.
UndoTiles::UndoTiles(int tileSide, int pageWidth, int pageHeight)
    : m_side(tileSide),
      m_pageWidth(pageWidth),
      m_pageHeight(pageHeight),
      m_columns((pageWidth + tileSide - 1) / tileSide) {}

Rect UndoTiles::TileArea(std::uint32_t index) const {
    const auto columns = static_cast<std::uint32_t>(m_columns);
    const int x = static_cast<int>(index % columns) * m_side;
    const int y = static_cast<int>(index / columns) * m_side;
    return Rect{x, y, std::min(m_side, m_pageWidth - x), std::min(m_side, m_pageHeight - y)};
}

Rect UndoTiles::Bounds() const {
    Rect bounds;
    for (const std::uint32_t index : m_indices) {
        const Rect area = TileArea(index);
        bounds = bounds.IsEmpty() ? area : UniteRects(bounds, area);
    }
    return bounds;
}

UndoTiles::Chunk UndoTiles::AllocateChunk(std::size_t pixels) {
    MemoryGrant grant = MemoryBudget::Process().Take(pixels * sizeof(std::uint32_t));
    if (!grant.IsGranted()) {
        return Chunk{};
    }
    // The grant travels with the pixels it covers; nothrow turns a failed allocation into a null
    // pointer, which the callers test.
    return Chunk{std::unique_ptr<std::uint32_t[]>(new (std::nothrow) std::uint32_t[pixels]),
                 std::move(grant)};
}

std::uint32_t* UndoTiles::TileStore(std::size_t slot) const {
    return m_chunks[slot / kTilesPerChunk].pixels.get() + (slot % kTilesPerChunk) * TilePixels();
}

bool UndoTiles::Add(const Surface& picture, std::uint32_t index) {
    const std::size_t slot = m_indices.size();
    // Room is made in both lists first, so the push_backs below cannot throw and a failure leaves
    // the tiles kept so far unchanged.
    if (!MakeRoomForOne(m_indices) || !MakeRoomForOne(m_chunks)) {
        return false;
    }
    if (slot / kTilesPerChunk == m_chunks.size()) {
        Chunk chunk = AllocateChunk(kTilesPerChunk * TilePixels());
        if (!chunk.pixels) {
            return false;
        }
        m_chunks.push_back(std::move(chunk));
        m_lastChunkPixels = kTilesPerChunk * TilePixels();
    }
    m_indices.push_back(index);
    std::uint32_t* store = TileStore(slot);
    const Rect area = IntersectRects(TileArea(index), PictureBounds(picture));
    for (int row = 0; row < area.height; ++row) {
        // Rows lie a full tile side apart even in a clipped edge tile; Exchange relies on the same
        // spacing.
        std::memcpy(store + static_cast<std::size_t>(row) * m_side,
                    picture.ScanLine(area.y + row) + area.x, sizeof(std::uint32_t) * area.width);
    }
    return true;
}

void UndoTiles::Trim() {
    const std::size_t used = m_indices.size() % kTilesPerChunk;
    if (used != 0) {
        // The old chunk is replaced only after the copy, so a refused allocation just leaves it at
        // full length. With 70 tiles, the second chunk shrinks from 64 tiles to 6.
        if (Chunk chunk = AllocateChunk(used * TilePixels()); chunk.pixels) {
            std::memcpy(chunk.pixels.get(), m_chunks.back().pixels.get(),
                        sizeof(std::uint32_t) * used * TilePixels());
            m_chunks.back() = std::move(chunk);
            m_lastChunkPixels = used * TilePixels();
        }
    }
    try {
        m_indices.shrink_to_fit();
        m_chunks.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        // The spare room stays; nothing is lost.
    }
}

void UndoTiles::Exchange(Surface& picture) {
    for (std::size_t slot = 0; slot < m_indices.size(); ++slot) {
        std::uint32_t* store = TileStore(slot);
        const Rect area = IntersectRects(TileArea(m_indices[slot]), PictureBounds(picture));
        for (int row = 0; row < area.height; ++row) {
            std::uint32_t* kept = store + static_cast<std::size_t>(row) * m_side;
            std::swap_ranges(kept, kept + area.width, picture.ScanLine(area.y + row) + area.x);
        }
    }
}

std::size_t UndoTiles::ByteCount() const {
    std::size_t pixels = 0;
    if (!m_chunks.empty()) {
        // Only the last chunk can be short; those before it count in full.
        pixels = (m_chunks.size() - 1) * kTilesPerChunk * TilePixels() + m_lastChunkPixels;
    }
    return sizeof(*this) + m_indices.capacity() * sizeof(std::uint32_t) +
           m_chunks.capacity() * sizeof(m_chunks[0]) + pixels * sizeof(std::uint32_t);
}

}  // namespace tv
