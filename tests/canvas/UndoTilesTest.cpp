/*
 * Checks how a page is kept for undo as square tiles instead of whole pictures. TileCapture copies
 * each tile just before its first write during a stroke and hands the copies over as UndoTiles at
 * the end. UndoTiles then swaps its pixels with the picture's, so one exchange undoes and the next
 * redoes. Tiles are numbered row by row over the page they were made for, and those at its right
 * and bottom edges are cut.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "canvas/TileCapture.h"
#include "canvas/UndoTiles.h"
#include "raster/Surface.h"
#include "support/CaseName.h"

namespace tv {
namespace {

// A premultiplied picture whose every pixel tells its place, so that a pixel moved to the wrong
// place shows.
std::unique_ptr<Surface> NumberedPicture(int width, int height, std::uint32_t salt) {
    auto picture = Surface::Create(width, height, PixelFormat::PremultipliedArgb);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Salt, row and column each get one colour byte, so all three must stay below 256. The
            // alpha of 255 keeps any such colour valid as premultiplied.
            picture->ScanLine(y)[x] =
                0xff000000u | salt << 16 | static_cast<std::uint32_t>(y << 8 | x);
        }
    }
    return picture;
}

// Copies row by row, so pixel (x, y) lies at y * width + x and anything between the rows of the
// surface is left out.
std::vector<std::uint32_t> Bytes(const Surface& picture) {
    std::vector<std::uint32_t> bytes;
    for (int y = 0; y < picture.Height(); ++y) {
        bytes.insert(bytes.end(), picture.ScanLine(y), picture.ScanLine(y) + picture.Width());
    }
    return bytes;
}

struct TileCase {
    const char* name;
    std::uint32_t index;
    Rect area;
};

class TileAreaTest : public ::testing::TestWithParam<TileCase> {};

// A 10 x 7 page in tiles of 4: three columns, two rows, the last ones cut by the page.
TEST_P(TileAreaTest, TilesAtThePagesRightAndBottomEdgesAreCut) {
    const UndoTiles tiles(4, 10, 7);
    EXPECT_EQ(tiles.GetColumns(), 3);
    // Index 5 is row 1, column 2, so its tile starts at (8, 4). Only 2 columns and 3 rows of the
    // page are left there, which gives {8, 4, 2, 3}.
    EXPECT_EQ(tiles.TileArea(GetParam().index), GetParam().area);
}

INSTANTIATE_TEST_SUITE_P(Tiles, TileAreaTest,
                         ::testing::Values(TileCase{"Whole", 0, {0, 0, 4, 4}},
                                           TileCase{"CutRight", 2, {8, 0, 2, 4}},
                                           TileCase{"CutBottom", 4, {4, 4, 4, 3}},
                                           TileCase{"CutBoth", 5, {8, 4, 2, 3}}),
                         CaseName());

TEST(UndoTilesTest, ExchangeSwapsTheKeptTilesOnlyAndTwiceGivesEverythingBack) {
    const auto before = NumberedPicture(10, 7, 1);
    UndoTiles tiles(4, 10, 7);
    for (const std::uint32_t index : {1u, 5u}) {
        ASSERT_TRUE(tiles.Add(*before, index));
    }
    tiles.Trim();
    // Tile 1 covers {4, 0, 4, 4} and tile 5 {8, 4, 2, 3}. The box round both also includes tiles 2
    // and 4, which are not kept.
    EXPECT_EQ(tiles.Bounds(), (Rect{4, 0, 6, 7}));

    auto picture = NumberedPicture(10, 7, 2);
    // Copied first because Exchange changes the picture in place.
    const std::vector<std::uint32_t> painted = Bytes(*picture);
    tiles.Exchange(*picture);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The areas of tiles 1 and 5. Tiles 2 and 4 lie inside the bounds but must stay as
            // painted, so swapping the whole box would fail here.
            const bool kept = (x >= 4 && x < 8 && y < 4) || (x >= 8 && y >= 4);
            ASSERT_EQ(picture->ScanLine(y)[x],
                      kept ? before->ScanLine(y)[x] : painted[static_cast<std::size_t>(y) * 10 + x])
                << x << ", " << y;
        }
    }
    // The first exchange left the painted pixels in the tiles, so the second puts them back.
    tiles.Exchange(*picture);
    EXPECT_EQ(Bytes(*picture), painted);
}

TEST(UndoTilesTest, OnAGrownPictureOnlyTheOldPagesPartOfAnEdgeTileIsExchanged) {
    const auto before = NumberedPicture(10, 7, 1);
    UndoTiles tiles(4, 10, 7);
    ASSERT_TRUE(tiles.Add(*before, 5));
    auto grown = NumberedPicture(16, 12, 3);
    const std::vector<std::uint32_t> untouched = Bytes(*grown);
    tiles.Exchange(*grown);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The tile keeps its place from the 10 x 7 page. Counted in the four columns of the
            // grown page, index 5 would mean the tile at (4, 4) instead.
            const bool kept = x >= 8 && x < 10 && y >= 4 && y < 7;
            ASSERT_EQ(grown->ScanLine(y)[x], kept ? before->ScanLine(y)[x]
                                                  : untouched[static_cast<std::size_t>(y) * 16 + x])
                << x << ", " << y;
        }
    }
}

TEST(UndoTilesTest, ByteCountFollowsTheTilesKept) {
    const auto picture = NumberedPicture(256, 256, 1);
    UndoTiles tiles(8, 256, 256);
    // Measured before any tile is added, so the fixed cost isn't counted against the tiles.
    const std::size_t empty = tiles.ByteCount();
    for (std::uint32_t index = 0; index < 100; ++index) {
        ASSERT_TRUE(tiles.Add(*picture, index));
    }
    tiles.Trim();
    // The page has 32 columns of tiles, so the first 100 are all uncut, with 8 x 8 pixels of 4
    // bytes each: 25600 bytes. Up to 2560 more are allowed.
    const std::size_t pixelBytes = 100 * 8 * 8 * 4;
    EXPECT_GE(tiles.ByteCount(), empty + pixelBytes);
    EXPECT_LE(tiles.ByteCount(), empty + pixelBytes + pixelBytes / 10)
        << "trimmed tiles keep little beside their pixels";
}

TEST(TileCaptureTest, EachTileIsCopiedOnceBeforeItsFirstWriteAndTheMarksClearForTheNextStroke) {
    auto picture = NumberedPicture(40, 30, 1);
    TileCapture capture;
    capture.Begin(40, 30, 8);
    ASSERT_TRUE(capture.IsActive());
    const int side = TileCapture::TileSideFor(8);
    // One pixel wider than a tile, so it touches two tiles. The call has to come before the write,
    // as the tile is copied from the picture as it is now.
    capture.BeforeWrite(*picture, Rect{0, 0, side + 1, 1});
    picture->ScanLine(0)[0] = 0;
    // The first tile is already marked. Copying it again would keep the zero just written in place
    // of the old pixel.
    capture.BeforeWrite(*picture, Rect{0, 0, 2, 2});
    // Wholly off the page, so it adds no tile.
    capture.BeforeWrite(*picture, Rect{-50, -50, 10, 10});
    // Only the 2 x 2 corner of this area is on the page, and it lies in a single tile.
    capture.BeforeWrite(*picture, Rect{38, 28, 20, 20});
    std::unique_ptr<UndoTiles> tiles = capture.Finish();
    EXPECT_FALSE(capture.IsActive());
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->GetTileCount(), 3) << "two tiles at the top-left, one at the far corner";

    // The first copy holds the pixel from before the write that followed it.
    auto restored = NumberedPicture(40, 30, 1);
    // Repeats the stroke's write on a fresh picture, so that the exchange has something to undo.
    restored->ScanLine(0)[0] = 0;
    tiles->Exchange(*restored);
    EXPECT_EQ(Bytes(*restored), Bytes(*NumberedPicture(40, 30, 1)));

    // Begins again with the same page and tip size. The same corner tile must be copied anew,
    // although the last stroke had marked it.
    capture.Begin(40, 30, 8);
    capture.BeforeWrite(*picture, Rect{0, 0, 1, 1});
    tiles = capture.Finish();
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->GetTileCount(), 1) << "a mark of the last stroke was left set";
}

TEST(TileCaptureTest, TilesGrowWithTheDabButStayWithinBounds) {
    // The sides in these cases are powers of two from 2 to 32, and both a tip of zero and a huge
    // one stay inside those limits.
    EXPECT_EQ(TileCapture::TileSideFor(0), 2);
    EXPECT_EQ(TileCapture::TileSideFor(3), 2);
    EXPECT_EQ(TileCapture::TileSideFor(20), 8);
    EXPECT_EQ(TileCapture::TileSideFor(45), 16);
    EXPECT_EQ(TileCapture::TileSideFor(1 << 20), 32);
}

}  // namespace
}  // namespace tv
