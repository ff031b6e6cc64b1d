#include "raster/Surface.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

#include "raster/MemoryBudget.h"
#include "raster/PixelConversion.h"

namespace tv {

namespace {

std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The bytes of a surface of this size; 0 when a side is out of range or the count does not fit
// in memory's own sizes. Both sides are below 2^31, so the count fits in 64 bits.
std::uint64_t SurfaceBytes(std::int64_t width, std::int64_t height) {
    constexpr std::int64_t kLargestSide = std::numeric_limits<int>::max();
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
        return 0;
    }
    const std::uint64_t bytes =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
    const bool addressable =
        bytes <= std::numeric_limits<std::size_t>::max() &&
        bytes <= static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max());
    return addressable ? bytes : 0;
}

// Pictures from this size on are mapped from the system directly: their pages stay unbacked
// until written and go back to the system when the picture is deleted. A heap block that is
// reused would be zeroed by writing every page of it.
constexpr std::uint64_t kMappedBytes = std::uint64_t{1} << 20;

std::uint32_t* AllocatePixels(std::uint64_t bytes) {
    if (bytes < kMappedBytes) {
        return static_cast<std::uint32_t*>(std::calloc(static_cast<std::size_t>(bytes), 1));
    }
    void* pixels = mmap(nullptr, static_cast<std::size_t>(bytes), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pixels == MAP_FAILED ? nullptr : static_cast<std::uint32_t*>(pixels);
}

void FreePixels(std::uint32_t* pixels, std::uint64_t bytes) {
    if (bytes < kMappedBytes) {
        std::free(pixels);
    } else if (pixels != nullptr) {
        munmap(pixels, static_cast<std::size_t>(bytes));
    }
}

}  // namespace

Surface::Surface(int width, int height, PixelFormat format, std::uint32_t* pixels,
                 MemoryGrant grant)
    : m_width(width),
      m_height(height),
      m_format(format),
      m_pixels(pixels),
      m_grant(std::move(grant)),
      m_serial(NextSerial()) {}

Surface::~Surface() { FreePixels(m_pixels, SurfaceBytes(m_width, m_height)); }

bool Surface::IsSizeValid(std::int64_t width, std::int64_t height) {
    return SurfaceBytes(width, height) != 0;
}

// A picture is refused before it is asked for unless the budget grants it: the system may grant
// it lazily and leave the process to be killed when it is touched, and a sanitizing allocator
// would abort instead of returning null.
bool Surface::IsSizePossible(std::int64_t width, std::int64_t height) {
    const std::uint64_t bytes = SurfaceBytes(width, height);
    return bytes != 0 && MemoryBudget::Process().CanTake(bytes);
}

std::unique_ptr<Surface> Surface::Create(int width, int height, PixelFormat format) {
    const std::uint64_t bytes = SurfaceBytes(width, height);
    MemoryGrant grant = bytes == 0 ? MemoryGrant{} : MemoryBudget::Process().Take(bytes);
    if (!grant.IsGranted()) {
        return nullptr;
    }
    std::uint32_t* pixels = AllocatePixels(bytes);
    if (pixels == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Surface> surface(new (std::nothrow)
                                         Surface(width, height, format, pixels, std::move(grant)));
    if (!surface) {
        FreePixels(pixels, bytes);
    }
    return surface;
}

std::unique_ptr<Surface> Surface::CreateCompatible(int width, int height,
                                                   const DrawAgent* /*reference*/) {
    return Create(width, height, PixelFormat::PremultipliedArgb);
}

bool Surface::Contains(const Rect& rect) const {
    return !rect.IsEmpty() && rect.x >= 0 && rect.y >= 0 &&
           std::int64_t{rect.x} + rect.width <= m_width &&
           std::int64_t{rect.y} + rect.height <= m_height;
}

Color Surface::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return 0;
    }
    const std::uint32_t pixel = ScanLine(y)[x];
    return IsPremultiplied() ? Unpremultiply(pixel) : pixel;
}

std::unique_ptr<Surface> Surface::CloneRegion(const Rect& rect, PixelFormat format) const {
    if (!Contains(rect)) {
        return nullptr;
    }
    std::unique_ptr<Surface> clone = Create(rect.width, rect.height, format);
    if (!clone) {
        return nullptr;
    }
    for (int row = 0; row < rect.height; ++row) {
        ConvertRow(clone->ScanLine(row), format, ScanLine(rect.y + row) + rect.x, m_format,
                   rect.width);
    }
    return clone;
}

bool Surface::LockBits(const Rect& rect, int mode, LockedBits* bits) {
    if (m_locked || bits == nullptr || !Contains(rect) || (mode & ~kLockReadWrite) != 0 ||
        mode == 0) {
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(rect.width) * rect.height;
    if (m_lockBuffer.size() < count) {
        try {
            m_lockBuffer.resize(count);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    if ((mode & kLockRead) != 0) {
        for (int row = 0; row < rect.height; ++row) {
            ConvertRow(m_lockBuffer.data() + static_cast<std::size_t>(row) * rect.width,
                       PixelFormat::Argb, ScanLine(rect.y + row) + rect.x, m_format, rect.width);
        }
    }
    m_locked = true;
    m_lockedRect = rect;
    m_lockedMode = mode;
    *bits = LockedBits{rect, mode, rect.width, m_lockBuffer.data()};
    return true;
}

void Surface::UnlockBits(const LockedBits& bits) {
    if (!m_locked || bits.pixels != m_lockBuffer.data()) {
        return;
    }
    m_locked = false;
    if ((m_lockedMode & kLockWrite) == 0) {
        return;
    }
    const Rect& rect = m_lockedRect;
    for (int row = 0; row < rect.height; ++row) {
        ConvertRow(ScanLine(rect.y + row) + rect.x, m_format,
                   m_lockBuffer.data() + static_cast<std::size_t>(row) * rect.width,
                   PixelFormat::Argb, rect.width);
    }
}

}  // namespace tv
