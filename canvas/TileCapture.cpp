/*
 * Copies the tiles a stroke is about to change into an UndoTiles set, each at most once. Begin
 * comes first, as it picks the tile side and makes the set. BeforeWrite then turns a box into tile
 * indexes, and Keep copies those whose bit in m_marks is clear. Finish hands the set over and
 * Abandon drops it, both clearing the bits first.
 */
#include "canvas/TileCapture.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <new>

namespace tv {

namespace {

constexpr int kSmallestTile = 2;
constexpr int kLargestTile = 32;
constexpr int kBitsPerMark = 64;

std::uint64_t TileCount(int pageWidth, int pageHeight, int side) {
    const auto columns = static_cast<std::uint64_t>((pageWidth + side - 1) / side);
    const auto rows = static_cast<std::uint64_t>((pageHeight + side - 1) / side);
    return columns * rows;
}

}  // namespace

// Half the width is rounded down to a power of two and held to 2..32: a width of 20 gives 8, 3
// gives 2 and 100 gives 32.
int TileCapture::TileSideFor(int dabWidth) {
    const auto half = static_cast<unsigned>(std::max(dabWidth, 0) / 2);
    return std::clamp(static_cast<int>(std::bit_floor(std::max(half, 1u))), kSmallestTile,
                      kLargestTile);
}

void TileCapture::Begin(int pageWidth, int pageHeight, int dabWidth) {
    Abandon();
    if (pageWidth <= 0 || pageHeight <= 0) {
        return;
    }
    int side = TileSideFor(dabWidth);
    // Tiles are numbered in 32 bits; a page too large for that at this side gets larger tiles.
    while (TileCount(pageWidth, pageHeight, side) > std::numeric_limits<std::uint32_t>::max()) {
        side *= 2;
    }
    const std::uint64_t words =
        (TileCount(pageWidth, pageHeight, side) + kBitsPerMark - 1) / kBitsPerMark;
    try {
        // The grid only grows. Its old words are clear after Abandon and resize adds zeroed ones,
        // so no tile starts out marked.
        if (m_marks.size() < words) {
            m_marks.resize(words);
        }
        m_tiles = std::make_unique<UndoTiles>(side, pageWidth, pageHeight);
    } catch (const std::bad_alloc&) {
        m_tiles.reset();
        return;
    }
    m_pageWidth = pageWidth;
    m_pageHeight = pageHeight;
}

bool TileCapture::Keep(const Surface& picture, std::uint32_t index) {
    std::uint64_t& word = m_marks[index / kBitsPerMark];
    const std::uint64_t bit = std::uint64_t{1} << (index % kBitsPerMark);
    if ((word & bit) != 0) {
        return true;
    }
    if (!m_tiles->Add(picture, index)) {
        m_failed = true;
        return false;
    }
    // The bit is set only once the copy has succeeded, so ClearMarks finds each marked tile in the
    // set.
    word |= bit;
    return true;
}

void TileCapture::BeforeWrite(const Surface& picture, const Rect& box) {
    if (!m_tiles || m_failed) {
        return;
    }
    // Cutting to the page keeps the coordinates from going negative and each index inside the
    // grid. With side 8, a box from x = 5 up to but not including 17 touches columns 0 to 2.
    const Rect area = IntersectRects(box, Rect{0, 0, m_pageWidth, m_pageHeight});
    if (area.IsEmpty()) {
        return;
    }
    const int side = m_tiles->GetTileSide();
    const auto columns = static_cast<std::uint32_t>(m_tiles->GetColumns());
    for (int row = area.y / side; row <= (area.Bottom() - 1) / side; ++row) {
        for (int column = area.x / side; column <= (area.Right() - 1) / side; ++column) {
            const std::uint32_t index =
                static_cast<std::uint32_t>(row) * columns + static_cast<std::uint32_t>(column);
            if (!Keep(picture, index)) {
                return;
            }
        }
    }
}

void TileCapture::ClearMarks() {
    if (!m_tiles) {
        return;
    }
    for (int slot = 0; slot < m_tiles->GetTileCount(); ++slot) {
        const std::uint32_t index = m_tiles->GetIndex(slot);
        m_marks[index / kBitsPerMark] &= ~(std::uint64_t{1} << (index % kBitsPerMark));
    }
}

std::unique_ptr<UndoTiles> TileCapture::Finish() {
    // This has to run while m_tiles is still held, since its indexes tell which bits to clear.
    ClearMarks();
    std::unique_ptr<UndoTiles> tiles = std::move(m_tiles);
    const bool failed = m_failed;
    m_failed = false;
    if (failed || !tiles) {
        return nullptr;
    }
    tiles->Trim();
    return tiles;
}

void TileCapture::Abandon() {
    ClearMarks();
    m_tiles.reset();
    m_failed = false;
}

}  // namespace tv
