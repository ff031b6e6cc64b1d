#pragma once

#include <functional>

#include "document/PageSize.h"

namespace tv {

// Whether the memory for a page can be had before the page is replaced: a page needs its first
// layer and the view's three page-size pictures (the composed page and the caches behind and in
// front of the active layer).
class PageMemory {
public:
    static constexpr int kPagePictures = 4;

    // Asks for all of the page's pictures at once, with room for the rest of the program, and
    // gives the memory back, so that a limit on the process's memory, or the machine's, refuses
    // the page before anything is taken from the current one.
    static bool CanHold(PageSize size);

    using Fits = std::function<bool(PageSize)>;
    // The largest page of the wanted page's proportions that fits, no side shorter than the
    // least page side the program stores; the wanted page itself when it fits.
    static PageSize LargestHeld(PageSize wanted, const Fits& fits = CanHold);
};

}  // namespace tv
