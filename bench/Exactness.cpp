#include "Exactness.h"

#include <cmath>
#include <cstdio>

#include "ExactCoverage.h"
#include "RandomDabs.h"

namespace tv {

namespace {

constexpr int kCentresPerSize = 16;
constexpr int kMargin = 2;
constexpr std::uint32_t kSeed = 20240611;
constexpr Color kOpaque = MakeColor(255, 40, 90, 200);

Exactness::Case MakeCase(const DabSpec& dab) {
    const double left = dab.x - dab.width / 2.0;
    const double top = dab.y - dab.height / 2.0;
    const int x0 = static_cast<int>(std::floor(left)) - kMargin;
    const int y0 = static_cast<int>(std::floor(top)) - kMargin;
    const int x1 = static_cast<int>(std::ceil(left + dab.width)) + kMargin;
    const int y1 = static_cast<int>(std::ceil(top + dab.height)) + kMargin;
    Exactness::Case item{dab, Rect{x0, y0, x1 - x0, y1 - y0}, {}};
    const ExactCoverage coverage(dab.x, dab.y, dab.width / 2.0, dab.height / 2.0);
    item.expected.reserve(static_cast<std::size_t>(item.box.width) * item.box.height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            item.expected.push_back(255.0 * coverage.Of(x, y));
        }
    }
    return item;
}

}  // namespace

Exactness::Exactness()
    : m_sizes{{1, 1},         {2.5f, 2.5f}, {3, 3},   {10, 10}, {25, 25},
              {33.7f, 33.7f}, {45, 45},     {80, 80}, {30, 12}} {
    // Centres wander over a few pixels in the middle of the picture, so every sub-pixel phase
    // occurs and the largest dab stays inside. RandomDabs keeps 2 pixels off the edges of the
    // small square it draws them in; the offset moves that square to the middle.
    constexpr int kWander = 4;
    constexpr float kOffset = (kPictureSize - kWander) / 2.0f - 2;
    std::uint32_t seed = kSeed;
    for (const Size& size : m_sizes) {
        std::vector<Case>& cases = m_cases.emplace_back();
        for (DabSpec dab : RandomDabs::Make(0, kCentresPerSize, kWander + 4, kOpaque, seed++)) {
            dab.x += kOffset;
            dab.y += kOffset;
            dab.width = size.width;
            dab.height = size.height;
            cases.push_back(MakeCase(dab));
        }
    }
}

std::string Exactness::SizeLabel(const Size& size) const {
    char label[32];
    if (size.width == size.height) {
        std::snprintf(label, sizeof label, "%g", static_cast<double>(size.width));
    } else {
        std::snprintf(label, sizeof label, "%gx%g", static_cast<double>(size.width),
                      static_cast<double>(size.height));
    }
    return label;
}

}  // namespace tv
