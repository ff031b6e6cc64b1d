#include "view/core/SideBySide.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace tv {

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

}  // namespace tv
