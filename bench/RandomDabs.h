#pragma once

#include <cstdint>
#include <vector>

#include "DabSpec.h"

namespace tv {

// Seeded random dab centres at sub-pixel positions, every dab wholly inside the page so that each
// library does the same amount of work.
class RandomDabs {
public:
    static std::vector<DabSpec> Make(float diameter, int count, int pageSize, Color color,
                                     std::uint32_t seed);
};

}  // namespace tv
