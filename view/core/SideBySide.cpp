#include "view/core/SideBySide.h"

#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace tv {

namespace {

constexpr std::int64_t kLeastBandPixels = std::int64_t{1} << 18;
// The pieces only walk rows, so their threads take a stack of this size instead of the usual
// eight megabytes: under a tight limit on the address space, the default stacks (and those the
// C library keeps for reuse) could leave none for the toolkit's own threads.
constexpr std::size_t kStackBytes = std::size_t{1} << 20;

}  // namespace

void RunSideBySide(int count, const std::function<void(int)>& work) {
    struct Piece {
        const std::function<void(int)>* work;
        int index;
    };
    const auto run = [](void* piece) -> void* {
        const Piece& it = *static_cast<const Piece*>(piece);
        (*it.work)(it.index);
        return nullptr;
    };
    std::vector<Piece> pieces(static_cast<std::size_t>(std::max(count, 0)));
    std::vector<pthread_t> helpers;
    helpers.reserve(pieces.size());
    pthread_attr_t attributes;
    const bool made = pthread_attr_init(&attributes) == 0;
    const bool small = made && pthread_attr_setstacksize(&attributes, kStackBytes) == 0;
    for (int piece = 1; piece < count; ++piece) {
        pieces[static_cast<std::size_t>(piece)] = Piece{&work, piece};
        pthread_t helper;
        if (small && pthread_create(&helper, &attributes, run,
                                    &pieces[static_cast<std::size_t>(piece)]) == 0) {
            helpers.push_back(helper);
        } else {
            work(piece);
        }
    }
    if (count > 0) {
        work(0);
    }
    for (const pthread_t helper : helpers) {
        pthread_join(helper, nullptr);
    }
    if (made) {
        pthread_attr_destroy(&attributes);
    }
}

int SideBySideLimit(int most) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, std::max(1, most));
}

int RowBandCount(int width, int height, int pictures, int most) {
    const std::int64_t pixels = std::int64_t{width} * height * std::max(pictures, 1);
    return static_cast<int>(std::min<std::int64_t>(
        {most, std::max<std::int64_t>(1, pixels / kLeastBandPixels), std::max(height, 1)}));
}

Rect RowBand(const Rect& area, int band, int bands) {
    const int top = area.y + static_cast<int>(std::int64_t{area.height} * band / bands);
    const int bottom = area.y + static_cast<int>(std::int64_t{area.height} * (band + 1) / bands);
    return Rect{area.x, top, area.width, bottom - top};
}

}  // namespace tv
