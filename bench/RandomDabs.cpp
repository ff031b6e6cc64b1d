#include "RandomDabs.h"

#include <random>

namespace tv {

namespace {

// mt19937's output is fixed by the standard, unlike the distributions, so the same seed gives the
// same dabs with every standard library.
float UnitFloat(std::mt19937& generator) {
    return static_cast<float>(generator() >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

std::vector<DabSpec> RandomDabs::Make(float diameter, int count, int pageSize, Color color,
                                      std::uint32_t seed) {
    std::mt19937 generator(seed);
    const float margin = diameter / 2 + 2;
    const float span = static_cast<float>(pageSize) - 2 * margin;
    std::vector<DabSpec> dabs;
    dabs.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const float x = margin + span * UnitFloat(generator);
        const float y = margin + span * UnitFloat(generator);
        dabs.push_back(DabSpec{x, y, diameter, diameter, color});
    }
    return dabs;
}

}  // namespace tv
