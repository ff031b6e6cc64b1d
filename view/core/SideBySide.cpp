#include "view/core/SideBySide.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace tv {

namespace {

constexpr std::int64_t kLeastBandPixels = std::int64_t{1} << 18;

}  // namespace

void RunSideBySide(int count, const std::function<void(int)>& work) {
    std::vector<std::thread> helpers;
    for (int piece = 1; piece < count; ++piece) {
        try {
            helpers.emplace_back(work, piece);
        } catch (const std::system_error&) {
            work(piece);
        }
    }
    if (count > 0) {
        work(0);
    }
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

int SideBySideLimit(int most) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, std::max(1, most));
}

int RowBandCount(int width, int height, int most) {
    const std::int64_t pixels = std::int64_t{width} * height;
    return static_cast<int>(std::min<std::int64_t>(
        {most, std::max<std::int64_t>(1, pixels / kLeastBandPixels), std::max(height, 1)}));
}

Rect RowBand(const Rect& area, int band, int bands) {
    const int top = area.y + static_cast<int>(std::int64_t{area.height} * band / bands);
    const int bottom = area.y + static_cast<int>(std::int64_t{area.height} * (band + 1) / bands);
    return Rect{area.x, top, area.width, bottom - top};
}

}  // namespace tv
