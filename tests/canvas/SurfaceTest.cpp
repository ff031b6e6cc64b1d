/*
 * Tests the helpers that pack, split and convert 32-bit colours, and the surfaces that hold such
 * pixels in straight or premultiplied form. Store writes a raw word through ScanLine with no
 * conversion, so tests can plant exact stored values and then compare them with what GetPixel,
 * CloneRegion and LockBits give back, which is straight colour unless a clone asks for the
 * premultiplied format. A lock goes through a fixed order: LockBits fills a LockedBits, the test
 * uses its pixels, and UnlockBits takes the same LockedBits back. Parameterised cases cover sizes
 * and rectangles that must be refused.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "raster/Color.h"
#include "raster/Surface.h"
#include "support/CaseName.h"

namespace tv {
namespace {

TEST(ColorTest, PacksTheLowEightBitsOfEachChannel) {
    EXPECT_EQ(MakeColor(250, 0x12, 0x34, 0x56), 0xFA123456u);
    // 256 is 0x100, whose low eight bits are zero, so alpha wraps to 0 instead of saturating at
    // 255. A caller that wants 255 must clamp before packing.
    EXPECT_EQ(AlphaOf(MakeColor(256, 1, 2, 3)), 0);
    EXPECT_EQ(MakeColor(256, 1, 2, 3), MakeColor(0, 1, 2, 3));
    const Color color = 0xFA123456u;
    EXPECT_EQ(AlphaOf(color), 250);
    EXPECT_EQ(RedOf(color), 0x12);
    EXPECT_EQ(GreenOf(color), 0x34);
    EXPECT_EQ(BlueOf(color), 0x56);
}

// The straight value of one premultiplied channel, from the formula itself: round(c * 255 / a)
// with halves rounded up, capped at 255 for a channel above its alpha.
int PlainUnpremultiplied(int channel, int alpha) {
    // Channel 64 at alpha 128 gives 127.5, plus 0.5 is 128, so the result is 128. Channel 200 at
    // alpha 100 gives 510 and is capped at 255. Alpha must not be zero here; the caller handles
    // that case before calling.
    return std::min(255, static_cast<int>(std::floor(channel * 255.0 / alpha + 0.5)));
}

TEST(ColorTest, UnpremultiplyIsTheRoundedQuotientForEveryAlphaAndChannel) {
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int value = 0; value < 256; ++value) {
            // Each channel in its own position, so that a swapped or shifted channel shows.
            const int red = value;
            const int green = 255 - value;
            // 7 is odd, so multiplying by it modulo 256 still takes blue through all 256 values,
            // in a different order from red and green.
            const int blue = (value * 7) % 256;
            const Color got = Unpremultiply(MakeColor(alpha, red, green, blue));
            // Alpha 0 must give a whole word of zero whatever the channels hold, and alpha 255
            // must leave the channels unchanged. Only the alphas in between use the division.
            const Color want = alpha == 0     ? 0
                               : alpha == 255 ? MakeColor(255, red, green, blue)
                                              : MakeColor(alpha, PlainUnpremultiplied(red, alpha),
                                                          PlainUnpremultiplied(green, alpha),
                                                          PlainUnpremultiplied(blue, alpha));
            // ASSERT stops at the first mismatch, so a broken rule reports one pair instead of up
            // to 65536.
            ASSERT_EQ(got, want) << "alpha " << alpha << " value " << value;
        }
    }
}

// Writes one raw pixel in the surface's own format.
void Store(Surface& surface, int x, int y, std::uint32_t value) { surface.ScanLine(y)[x] = value; }

TEST(SurfaceTest, NewSurfacesAreTransparentBlackInEitherFormat) {
    for (const PixelFormat format : {PixelFormat::PremultipliedArgb, PixelFormat::Argb}) {
        const auto surface = Surface::Create(37, 11, format);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->Width(), 37);
        EXPECT_EQ(surface->Height(), 11);
        EXPECT_EQ(surface->Format(), format);
        for (int y = 0; y < 11; ++y) {
            for (int x = 0; x < 37; ++x) {
                ASSERT_EQ(surface->GetPixel(x, y), 0u) << x << "," << y;
            }
        }
    }
    // With a null third argument the result is expected to be premultiplied. Pixel (4, 3) is the
    // last one of a 5 by 4 surface.
    const auto compatible = Surface::CreateCompatible(5, 4, nullptr);
    ASSERT_NE(compatible, nullptr);
    EXPECT_TRUE(compatible->IsPremultiplied());
    EXPECT_EQ(compatible->GetPixel(4, 3), 0u);
}

TEST(SurfaceTest, GetPixelOutsideTheSurfaceIsZero) {
    const auto surface = Surface::Create(4, 4, PixelFormat::Argb);
    ASSERT_NE(surface, nullptr);
    // Every pixel is made opaque white first, so a zero from the reads below can only mean that
    // the coordinate was rejected, not that a blank neighbour was read.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            Store(*surface, x, y, 0xFFFFFFFFu);
        }
    }
    EXPECT_EQ(surface->GetPixel(-1, 0), 0u);
    EXPECT_EQ(surface->GetPixel(0, -1), 0u);
    EXPECT_EQ(surface->GetPixel(4, 0), 0u);
    EXPECT_EQ(surface->GetPixel(0, 4), 0u);
    // The last valid corner must still read back, which catches a bounds check that is one too
    // strict.
    EXPECT_EQ(surface->GetPixel(3, 3), 0xFFFFFFFFu);
}

struct ImpossibleSize {
    const char* name;
    int width;
    int height;
};

// A size whose bytes exceed this machine's memory while the pixel count stays below 2^31.
ImpossibleSize BeyondPhysicalMemory() {
    // The cast comes first so that the product is formed in double and cannot overflow an integer
    // type.
    const double bytes = static_cast<double>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
    const int width = 1 << 20;
    // One row takes 4 MiB at four bytes a pixel. With 4 GiB of memory that is 1024 rows, and the
    // extra one makes 1025, just more than fits.
    const double rows = bytes / (4.0 * width) + 1;
    // Converting a double outside the range of int is undefined, so a huge row count falls back to
    // height 0, which is also a size that must be refused.
    return ImpossibleSize{"BeyondPhysicalMemory", width,
                          rows < INT_MAX ? static_cast<int>(rows) : 0};
}

class ImpossibleSizeTest : public ::testing::TestWithParam<ImpossibleSize> {};

// Both formats and both creation functions must report failure as a null pointer; an escaping
// exception or a crash would fail the case.
TEST_P(ImpossibleSizeTest, GivesNoSurfaceInsteadOfFailingHard) {
    const ImpossibleSize size = GetParam();
    EXPECT_EQ(Surface::Create(size.width, size.height, PixelFormat::Argb), nullptr);
    EXPECT_EQ(Surface::Create(size.width, size.height, PixelFormat::PremultipliedArgb), nullptr);
    EXPECT_EQ(Surface::CreateCompatible(size.width, size.height, nullptr), nullptr);
}

// The list covers separate ways to fail: INT_MAX squared times four exceeds a signed 64-bit count,
// while 999999 squared times four is about 4e12 bytes, which fits the arithmetic but not a 32-bit
// size. The last entry is computed from the running machine.
INSTANTIATE_TEST_SUITE_P(Sizes, ImpossibleSizeTest,
                         ::testing::Values(ImpossibleSize{"ZeroWidth", 0, 10},
                                           ImpossibleSize{"ZeroHeight", 10, 0},
                                           ImpossibleSize{"NegativeWidth", -1, 5},
                                           ImpossibleSize{"NegativeHeight", 5, -3},
                                           ImpossibleSize{"BothNegative", INT_MIN, INT_MIN},
                                           ImpossibleSize{"ByteCountOverflows", INT_MAX, INT_MAX},
                                           ImpossibleSize{"FourTerabytes", 999999, 999999},
                                           BeyondPhysicalMemory()),
                         CaseName());

TEST(SurfaceTest, PremultipliedPixelsReadBackStraight) {
    // A stored (alpha 128, red 64) is red 127.5 straight, rounded either way.
    const auto surface = Surface::Create(2, 1, PixelFormat::PremultipliedArgb);
    ASSERT_NE(surface, nullptr);
    Store(*surface, 0, 0, MakeColor(128, 64, 0, 0));
    const Color read = surface->GetPixel(0, 0);
    EXPECT_EQ(AlphaOf(read), 128);
    EXPECT_TRUE(RedOf(read) == 127 || RedOf(read) == 128) << RedOf(read);

    // Whichever way GetPixel rounded 127.5, the clone and the read lock below must give exactly
    // the same value, so the three read paths cannot drift apart.
    const auto clone = surface->CloneRegion(Rect{0, 0, 1, 1}, PixelFormat::Argb);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->ScanLine(0)[0], read);

    LockedBits bits;
    ASSERT_TRUE(surface->LockBits(Rect{0, 0, 1, 1}, kLockRead, &bits));
    EXPECT_EQ(bits.pixels[0], read);
    surface->UnlockBits(bits);
}

// Every premultiplied value a surface can hold reads back as Color.h's Unpremultiply gives it.
TEST(SurfaceTest, EveryPremultipliedValueReadsBackByTheColorRule) {
    const auto surface = Surface::Create(256, 256, PixelFormat::PremultipliedArgb);
    ASSERT_NE(surface, nullptr);
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int value = 0; value < 256; ++value) {
            // A premultiplied channel never exceeds its alpha, so larger values are clamped. At
            // alpha 100, value 30 stores red 30, green 15 and blue 70, while value 200 stores 100,
            // 50 and 0.
            const int channel = value <= alpha ? value : alpha;
            Store(*surface, value, alpha, MakeColor(alpha, channel, channel / 2, alpha - channel));
        }
    }
    const auto clone = surface->CloneRegion(Rect{0, 0, 256, 256}, PixelFormat::Argb);
    ASSERT_NE(clone, nullptr);
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int value = 0; value < 256; ++value) {
            // The expected value is computed from the raw stored word, so it does not depend on
            // either of the read paths being checked.
            const Color want = Unpremultiply(surface->ScanLine(alpha)[value]);
            ASSERT_EQ(surface->GetPixel(value, alpha), want)
                << "alpha " << alpha << " value " << value;
            ASSERT_EQ(clone->ScanLine(alpha)[value], want);
        }
    }
}

TEST(SurfaceTest, CloneRegionCopiesAndConvertsTheRectangle) {
    const auto straight = Surface::Create(6, 5, PixelFormat::Argb);
    ASSERT_NE(straight, nullptr);
    // A fixed seed gives the same pixels on each run, so a failure can be repeated.
    std::mt19937 random(11);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            Store(*straight, x, y, static_cast<std::uint32_t>(random()));
        }
    }
    // The rectangle is x, y, width, height: columns 1 to 4 and rows 2 to 4, ending exactly at the
    // bottom of the 6 by 5 source. Clone pixel (0, 0) is therefore source pixel (1, 2).
    const Rect rect{1, 2, 4, 3};
    const auto same = straight->CloneRegion(rect, PixelFormat::Argb);
    const auto premultiplied = straight->CloneRegion(rect, PixelFormat::PremultipliedArgb);
    ASSERT_NE(same, nullptr);
    ASSERT_NE(premultiplied, nullptr);
    EXPECT_EQ(same->Width(), 4);
    EXPECT_EQ(same->Height(), 3);
    EXPECT_TRUE(premultiplied->IsPremultiplied());
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const std::uint32_t source = straight->ScanLine(y + 2)[x + 1];
            EXPECT_EQ(same->ScanLine(y)[x], source);
            EXPECT_EQ(premultiplied->ScanLine(y)[x], Premultiply(source));
        }
    }
    // The clone is independent of its source.
    Store(*straight, 1, 2, 0);
    // Source pixel (1, 2) was just cleared, and it maps to clone pixel (0, 0). The check relies on
    // the seeded value copied from there being non-zero.
    EXPECT_NE(same->ScanLine(0)[0], 0u);
}

struct OutsideRect {
    const char* name;
    Rect rect;
};

class CloneOutsideTest : public ::testing::TestWithParam<OutsideRect> {};

// A rectangle that is empty or not wholly inside is refused outright, not clipped, and cloning and
// locking must agree on this.
TEST_P(CloneOutsideTest, GivesNoSurfaceAndNoLock) {
    auto surface = Surface::Create(8, 6, PixelFormat::PremultipliedArgb);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->CloneRegion(GetParam().rect, PixelFormat::Argb), nullptr);
    LockedBits bits;
    EXPECT_FALSE(surface->LockBits(GetParam().rect, kLockReadWrite, &bits));
}

// On the 8 by 6 surface, x 6 plus width 3 ends at 9, and y 4 plus height 3 ends at 7, so both
// overlap only partly. In the overflow cases the end does not fit in an int: a bottom of 1 +
// INT_MAX would wrap to a negative number and seem to lie inside.
INSTANTIATE_TEST_SUITE_P(Rects, CloneOutsideTest,
                         ::testing::Values(OutsideRect{"Empty", {2, 2, 0, 3}},
                                           OutsideRect{"NegativeSize", {2, 2, -1, 3}},
                                           OutsideRect{"LeftOfTheSurface", {-1, 0, 3, 3}},
                                           OutsideRect{"AboveTheSurface", {0, -1, 3, 3}},
                                           OutsideRect{"PastTheRightEdge", {6, 0, 3, 3}},
                                           OutsideRect{"PastTheBottom", {0, 4, 3, 3}},
                                           OutsideRect{"WhollyOutside", {20, 20, 2, 2}},
                                           OutsideRect{"RightEdgeOverflows",
                                                       {INT_MAX, 0, INT_MAX, 1}},
                                           OutsideRect{"BottomOverflows", {0, 1, 1, INT_MAX}}),
                         CaseName());

TEST(SurfaceTest, WriteLockReplacesTheRectangleConvertedToTheSurfaceFormat) {
    auto surface = Surface::Create(5, 4, PixelFormat::PremultipliedArgb);
    ASSERT_NE(surface, nullptr);
    LockedBits bits;
    ASSERT_TRUE(surface->LockBits(Rect{1, 1, 3, 2}, kLockWrite, &bits));
    EXPECT_EQ(bits.rect, (Rect{1, 1, 3, 2}));
    EXPECT_EQ(bits.mode, kLockWrite);
    // Stride counts pixels, not bytes, and may be larger than the locked width, so rows must be
    // reached as y * stride.
    ASSERT_GE(bits.stride, 3);
    // Red 200 above alpha 100 is valid only as a straight colour, so this value shows that the
    // lock buffer is straight and that conversion happens on the way back.
    const Color written = MakeColor(100, 200, 50, 10);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            bits.pixels[y * bits.stride + x] = written;
        }
    }
    surface->UnlockBits(bits);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Columns 1 to 3 and rows 1 to 2 were locked; every pixel around them must still be
            // zero.
            const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
            EXPECT_EQ(surface->ScanLine(y)[x], inside ? Premultiply(written) : 0u) << x << "," << y;
        }
    }
}

TEST(SurfaceTest, ReadLockLeavesThePixelsAsTheyWere) {
    auto surface = Surface::Create(3, 3, PixelFormat::PremultipliedArgb);
    ASSERT_NE(surface, nullptr);
    Store(*surface, 1, 1, MakeColor(128, 64, 10, 0));
    LockedBits bits;
    ASSERT_TRUE(surface->LockBits(Rect{0, 0, 3, 3}, kLockRead, &bits));
    // Index stride + 1 is pixel (1, 1), the one stored above. Changing it in a read-only lock must
    // not reach the surface on unlock.
    bits.pixels[bits.stride + 1] = 0;
    surface->UnlockBits(bits);
    EXPECT_EQ(surface->ScanLine(1)[1], MakeColor(128, 64, 10, 0));
}

TEST(SurfaceTest, ReadWriteLockRoundTripsStraightPixels) {
    // The eraser's pattern: read straight pixels, lower their alpha, write them back.
    auto surface = Surface::Create(4, 1, PixelFormat::PremultipliedArgb);
    ASSERT_NE(surface, nullptr);
    Store(*surface, 0, 0, Premultiply(MakeColor(150, 200, 100, 50)));
    LockedBits bits;
    ASSERT_TRUE(surface->LockBits(Rect{0, 0, 4, 1}, kLockReadWrite, &bits));
    const Color straight = bits.pixels[0];
    EXPECT_EQ(AlphaOf(straight), 150);
    // Subtracting 100 from the top byte takes alpha from 150 to 50. Alpha is at least 100, so
    // nothing wraps and the colour bytes stay as they were.
    bits.pixels[0] = straight - (100u << 24);
    surface->UnlockBits(bits);
    const Color after = surface->GetPixel(0, 0);
    EXPECT_EQ(AlphaOf(after), 50);
    // At alpha 50 one stored step is worth 255 / 50, about 5 straight units, so rounding alone can
    // move a channel by more than 2. The tolerance of 3 allows for that.
    EXPECT_NEAR(RedOf(after), 200, 3);
    EXPECT_NEAR(GreenOf(after), 100, 3);
    EXPECT_NEAR(BlueOf(after), 50, 3);
}

TEST(SurfaceTest, OneLockAtATimeAndOnlyAValidMode) {
    auto surface = Surface::Create(4, 4, PixelFormat::Argb);
    ASSERT_NE(surface, nullptr);
    LockedBits bits;
    EXPECT_FALSE(surface->LockBits(Rect{0, 0, 2, 2}, 0, &bits));
    EXPECT_FALSE(surface->LockBits(Rect{0, 0, 2, 2}, 4, &bits));
    EXPECT_FALSE(surface->LockBits(Rect{0, 0, 2, 2}, kLockRead, nullptr));
    // This lock succeeding also shows that the three refused calls above did not leave the surface
    // locked.
    ASSERT_TRUE(surface->LockBits(Rect{0, 0, 2, 2}, kLockRead, &bits));
    LockedBits second;
    // The two rectangles do not overlap, yet the second lock is refused: the limit is one lock for
    // the whole surface, not one for each region.
    EXPECT_FALSE(surface->LockBits(Rect{2, 2, 2, 2}, kLockRead, &second));
    surface->UnlockBits(bits);
    EXPECT_TRUE(surface->LockBits(Rect{2, 2, 2, 2}, kLockRead, &second));
    surface->UnlockBits(second);
}

TEST(SurfaceTest, LocksReuseTheirBuffer) {
    auto surface = Surface::Create(64, 64, PixelFormat::PremultipliedArgb);
    ASSERT_NE(surface, nullptr);
    LockedBits first;
    ASSERT_TRUE(surface->LockBits(Rect{0, 0, 40, 40}, kLockReadWrite, &first));
    surface->UnlockBits(first);
    // The sizes are 1, 14, 27 and 40, none larger than the first lock, so the buffer never has to
    // grow.
    for (int size = 1; size <= 40; size += 13) {
        LockedBits again;
        ASSERT_TRUE(surface->LockBits(Rect{3, 5, size, size}, kLockReadWrite, &again));
        // The pointer kept from the released lock is only compared here, never read through.
        EXPECT_EQ(again.pixels, first.pixels);
        surface->UnlockBits(again);
    }
}

}  // namespace
}  // namespace tv
