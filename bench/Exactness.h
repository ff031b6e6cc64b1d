#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "DabSpec.h"
#include "raster/Rect.h"

namespace tv {

// How far a library's anti-aliased dabs stray from the exact pixel area: opaque dabs are drawn one
// at a time on a cleared picture, and every pixel of the dab's box (plus a margin) is compared
// with 255 x its exact coverage. The score is the worst difference in alpha levels.
class Exactness {
public:
    struct Case {
        DabSpec dab;
        Rect box;
        // 255 x the exact coverage of each pixel of box, row by row.
        std::vector<double> expected;
    };

    // The sizes scored, each at a number of random sub-pixel centres. A size is its width; the
    // last is an ellipse.
    struct Size {
        float width;
        float height;
    };

    static constexpr int kPictureSize = 128;

    Exactness();

    const std::vector<Size>& Sizes() const { return m_sizes; }

    // The worst error per size, in the order of Sizes().
    template <typename Target>
    std::vector<double> Score() const;

    std::string SizeLabel(const Size& size) const;

private:
    std::vector<Size> m_sizes;
    // Cases of size k are m_cases[k].
    std::vector<std::vector<Case>> m_cases;
};

template <typename Target>
std::vector<double> Exactness::Score() const {
    std::vector<double> worst;
    Target target(kPictureSize, kPictureSize);
    if (!target.IsValid()) {
        return worst;
    }
    for (const std::vector<Case>& cases : m_cases) {
        double sizeWorst = 0;
        for (const Case& item : cases) {
            target.Clear();
            target.Fill(item.dab);
            target.Update();
            std::size_t index = 0;
            for (int y = item.box.y; y < item.box.Bottom(); ++y) {
                for (int x = item.box.x; x < item.box.Right(); ++x) {
                    const double error = target.AlphaAt(x, y) - item.expected[index++];
                    sizeWorst = std::max(sizeWorst, error < 0 ? -error : error);
                }
            }
        }
        worst.push_back(sizeWorst);
    }
    return worst;
}

}  // namespace tv
