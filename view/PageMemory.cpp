#include "view/PageMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "document/SettingsTable.h"
#include "raster/Surface.h"

namespace tv {

namespace {

constexpr int kLeastSide = Setting(SettingId::MaxPageWidth).minimum;
// What the rest of the program needs beside the page (the window picture, undo steps, the
// toolkit's own), so that a page that just fits does not leave it without memory to run on.
constexpr std::size_t kHeadroomBytes = std::size_t{512} << 20;
// Halving the interval this often leaves it far below a pixel of any side the program stores.
constexpr int kSearchSteps = 40;

PageSize Scaled(PageSize wanted, double scale) {
    const auto side = [scale](int length) {
        return std::max(kLeastSide, static_cast<int>(length * scale));
    };
    return PageSize{side(wanted.width), side(wanted.height)};
}

}  // namespace

bool PageMemory::CanHold(PageSize size) {
    // The pictures together as one picture as many times as tall: refused when larger than the
    // machine's memory, which a sanitizing allocator would otherwise abort on.
    const std::int64_t stackedHeight = static_cast<std::int64_t>(size.height) * kPagePictures;
    if (!Surface::IsSizePossible(size.width, stackedHeight)) {
        return false;
    }
    // calloc leaves the pages of so large a block unbacked, so the probe costs no more than the
    // address space it asks for.
    const std::size_t pictureBytes = static_cast<std::size_t>(size.width) *
                                     static_cast<std::size_t>(stackedHeight) *
                                     sizeof(std::uint32_t);
    void* probe = std::calloc(pictureBytes + kHeadroomBytes, 1);
    const bool held = probe != nullptr;
    std::free(probe);
    return held;
}

PageSize PageMemory::LargestHeld(PageSize wanted, const Fits& fits) {
    if (fits(wanted)) {
        return wanted;
    }
    // The scale that fits lies between held and refused; the least page stands for scale 0.
    double held = 0.0;
    double refused = 1.0;
    for (int step = 0; step < kSearchSteps; ++step) {
        const double middle = (held + refused) / 2.0;
        (fits(Scaled(wanted, middle)) ? held : refused) = middle;
    }
    return Scaled(wanted, held);
}

}  // namespace tv
