#pragma once

#include <vector>

#include "raster/Rect.h"

namespace tv {

// The part of a freshly decoded picture that its decoder wrote, as bands of rows; everything
// outside the bands is still the new surface's zero, transparent. Drawing the picture band by
// band leaves the rest alone, so a tall page decoded from a few bytes of run-length data costs
// what it holds, not its size: the rows nobody wrote are neither read nor copied.
class WrittenArea {
public:
    // Columns [begin, end) of the row were written. Rows come in the order a decoder visits
    // them, only ever up or only ever down the picture, so a row next to or inside the newest
    // band widens it and the bands never overlap (a picture drawn over twice would be wrong
    // where it is translucent).
    void Add(int row, int begin, int end);
    // Every pixel of a picture of this size was written.
    void AddWhole(int width, int height);

    const std::vector<Rect>& Bands() const { return m_bands; }

private:
    std::vector<Rect> m_bands;
};

}  // namespace tv
