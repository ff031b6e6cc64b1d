#include "view/PageMemory.h"

#include <algorithm>
#include <cstdint>

#include "document/SettingsTable.h"
#include "raster/MemoryBudget.h"
#include "raster/Surface.h"

namespace tv {

namespace {

constexpr int kLeastSide = Setting(SettingId::MaxPageWidth).minimum;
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
    // The pictures together as one picture as many times as tall, so that a side or a byte count
    // out of range is refused as the picture itself would be.
    const std::int64_t stackedHeight = static_cast<std::int64_t>(size.height) * kPagePictures;
    if (!Surface::IsSizeValid(size.width, stackedHeight)) {
        return false;
    }
    const std::uint64_t bytes = static_cast<std::uint64_t>(size.width) *
                                static_cast<std::uint64_t>(stackedHeight) * sizeof(std::uint32_t);
    return MemoryBudget::Process().CanTake(bytes + kHeadroomBytes);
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
