/*
 * Gathers the written rows of a picture into rectangles, growing the newest one while rows stay
 * adjacent and starting another after a gap.
 */
#include "pagefile/WrittenArea.h"

#include <algorithm>

namespace tv {

void WrittenArea::Add(int row, int begin, int end) {
    if (begin >= end) {
        return;
    }
    if (!m_bands.empty()) {
        Rect& band = m_bands.back();
        // A band over rows 5 to 7 has Bottom() 8 and takes in rows 4 to 8; row 9 starts a new one.
        // The result is a bounding box, so it may include unwritten columns.
        if (row >= band.y - 1 && row <= band.Bottom()) {
            const int top = std::min(band.y, row);
            const int bottom = std::max(band.Bottom(), row + 1);
            const int left = std::min(band.x, begin);
            const int right = std::max(band.Right(), end);
            band = Rect{left, top, right - left, bottom - top};
            return;
        }
    }
    m_bands.push_back(Rect{begin, row, end - begin, 1});
}

void WrittenArea::AddWhole(int width, int height) { m_bands.assign(1, Rect{0, 0, width, height}); }

}  // namespace tv
