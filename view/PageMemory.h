#pragma once

#include <cstdint>
#include <functional>

#include "document/PageSize.h"

namespace tv {

// Whether the memory for a page can be had before the page is replaced: a page needs its first
// layer and the view's three page-size pictures (the composed page and the caches behind and in
// front of the active layer).
class PageMemory {
public:
    static constexpr int kPagePictures = 4;
    // What the rest of the program needs beside the page beyond the budget's own reserve: the
    // window picture, undo steps, and the toolkit's windows and threads made after the check, so
    // that a page that just fits does not leave the program without memory to run on.
    static constexpr std::uint64_t kHeadroomBytes = std::uint64_t{256} << 20;

    // Whether the memory budget would grant all of the page's pictures at once now, with the
    // headroom, so that a limit on the process's memory, or the machine's, refuses the page
    // before anything is taken from the current one.
    static bool CanHold(PageSize size);

    using Fits = std::function<bool(PageSize)>;
    // The largest page of the wanted page's proportions that fits, no side shorter than the
    // least page side the program stores; the wanted page itself when it fits.
    static PageSize LargestHeld(PageSize wanted, const Fits& fits = CanHold);
};

}  // namespace tv
