/*
 * Asks the system which memory pages behind a surface's pixels are resident. BackedPages collects
 * their addresses with mincore, and the two public functions count them all or only those that
 * HoldsPartOf finds free of the area's pixels.
 */
#include "support/ResidentPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tv {

namespace {

std::uintptr_t PageSize() { return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)); }

std::uintptr_t Address(const std::uint32_t* pixel) {
    return reinterpret_cast<std::uintptr_t>(pixel);
}

// The addresses of the backed pages that lie wholly inside the surface's pixels; false when the
// system does not say.
bool BackedPages(const Surface& surface, std::vector<std::uintptr_t>* pages) {
    const std::uintptr_t pageSize = PageSize();
    // The range runs from the first row's start to the last row's end, which relies on the rows
    // lying in one block at rising addresses.
    const std::uintptr_t begin = Address(surface.ScanLine(0));
    const std::uintptr_t end = Address(surface.ScanLine(surface.Height() - 1) + surface.Width());
    // Rounded inwards, so that pages shared with other memory are left out. With 4096-byte pages,
    // 4100 to 20000 becomes 8192 to 16384, two pages.
    const std::uintptr_t first = (begin + pageSize - 1) / pageSize * pageSize;
    const std::uintptr_t last = end / pageSize * pageSize;
    // The pixels fill no whole page, which counts as none backed, not as a failure.
    if (last <= first) {
        return true;
    }
    std::vector<unsigned char> resident((last - first) / pageSize);
    // mincore needs a page-aligned start and fills one byte per page, of which only the lowest bit
    // tells whether the page is resident.
    if (mincore(reinterpret_cast<void*>(first), last - first, resident.data()) != 0) {
        return false;
    }
    for (std::size_t k = 0; k < resident.size(); ++k) {
        if ((resident[k] & 1) != 0) {
            pages->push_back(first + k * pageSize);
        }
    }
    return true;
}

bool HoldsPartOf(const Surface& surface, const Rect& area, std::uintptr_t page) {
    const std::uintptr_t pageEnd = page + PageSize();
    // Rows are tested one at a time, because a page between two rows' parts of the area may hold
    // only pixels beside it.
    for (int y = std::max(area.y, 0); y < std::min(area.Bottom(), surface.Height()); ++y) {
        const std::uintptr_t begin = Address(surface.ScanLine(y) + area.x);
        const std::uintptr_t end = Address(surface.ScanLine(y) + area.Right());
        // Both ranges exclude their end, so a row part that ends exactly where the page begins
        // does not touch it.
        if (begin < pageEnd && end > page) {
            return true;
        }
    }
    return false;
}

}  // namespace

int ResidentPages(const Surface& surface) {
    std::vector<std::uintptr_t> pages;
    return BackedPages(surface, &pages) ? static_cast<int>(pages.size()) : -1;
}

int ResidentPagesOutside(const Surface& surface, const Rect& area) {
    std::vector<std::uintptr_t> pages;
    if (!BackedPages(surface, &pages)) {
        return -1;
    }
    return static_cast<int>(std::count_if(pages.begin(), pages.end(), [&](std::uintptr_t page) {
        return !HoldsPartOf(surface, area, page);
    }));
}

}  // namespace tv
