#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/Color.h"
#include "raster/MemoryGrant.h"
#include "raster/Rect.h"

namespace tv {

class DrawAgent;

enum class PixelFormat {
    // Working pictures (layer pictures, labels): colour channels held multiplied by alpha / 255.
    PremultipliedArgb,
    // Snapshots and output images: straight colour channels.
    Argb,
};

enum LockMode : int {
    kLockRead = 1,
    kLockWrite = 2,
    kLockReadWrite = kLockRead | kLockWrite,
};

// A block of straight 32-bit ARGB pixels handed out by Surface::LockBits. Row i of the block starts
// at pixels + i * stride.
struct LockedBits {
    Rect rect;
    int mode = 0;
    int stride = 0;
    std::uint32_t* pixels = nullptr;
};

// A 32-bit ARGB raster picture. The size never changes; a larger page gets new surfaces.
class Surface {
public:
    // No surface (nullptr) when the size is 0 or negative, when its byte count overflows, when
    // the process's memory budget refuses it, or when the memory cannot be had. Pixels start at
    // 0. The surface holds its bytes of the budget until it is deleted.
    static std::unique_ptr<Surface> Create(int width, int height, PixelFormat format);
    // Whether a surface may have this size at all: both sides from 1 to the largest int, its
    // byte count within what memory sizes can express.
    static bool IsSizeValid(std::int64_t width, std::int64_t height);
    // Whether Create would try to allocate a surface of this size now: a valid size whose bytes
    // the budget grants.
    static bool IsSizePossible(std::int64_t width, std::int64_t height);

    // A working picture (premultiplied, all transparent). The reference agent would lend its
    // resolution; every surface here has the same fixed resolution, so it may be null.
    static std::unique_ptr<Surface> CreateCompatible(int width, int height,
                                                     const DrawAgent* reference);

    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    PixelFormat Format() const { return m_format; }
    bool IsPremultiplied() const { return m_format == PixelFormat::PremultipliedArgb; }
    // A number no other surface of this process has had: a list of surfaces kept over time can
    // tell a new one made at a freed one's address from it.
    std::uint64_t Serial() const { return m_serial; }

    // The straight colour of one pixel; 0 outside the surface.
    Color GetPixel(int x, int y) const;

    // An independent copy of the rectangle in the given format; nullptr when the rectangle is
    // empty or not wholly inside this surface, or when memory runs out.
    std::unique_ptr<Surface> CloneRegion(const Rect& rect, PixelFormat format) const;

    // Hands out the rectangle as straight pixels: with kLockRead the current pixels, otherwise
    // undefined content. With kLockWrite the block replaces the rectangle at UnlockBits. Fails
    // when the rectangle is empty or not inside, or when a lock is already held. The block comes
    // from a buffer the surface keeps and reuses, so repeated locks do not allocate.
    bool LockBits(const Rect& rect, int mode, LockedBits* bits);
    void UnlockBits(const LockedBits& bits);

    // Raw rows in the surface's own format (see Format()), for the raster core and the codecs.
    std::uint32_t* ScanLine(int y) { return m_pixels + static_cast<std::size_t>(y) * m_width; }
    const std::uint32_t* ScanLine(int y) const {
        return m_pixels + static_cast<std::size_t>(y) * m_width;
    }

private:
    Surface(int width, int height, PixelFormat format, std::uint32_t* pixels, MemoryGrant grant);

    // True when the rectangle is not empty and lies wholly inside the surface.
    bool Contains(const Rect& rect) const;

    int m_width;
    int m_height;
    PixelFormat m_format;
    std::uint32_t* m_pixels;
    MemoryGrant m_grant;
    std::uint64_t m_serial;
    std::vector<std::uint32_t> m_lockBuffer;
    bool m_locked = false;
    Rect m_lockedRect;
    int m_lockedMode = 0;
};

}  // namespace tv
