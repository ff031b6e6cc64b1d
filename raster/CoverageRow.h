#pragma once

namespace tv {

// One row of a shape's coverage, as handed out row by row by the shape rasterisers. Columns
// [fullBegin, fullEnd) lie wholly inside the shape; the columns in [begin, fullBegin) and
// [fullEnd, end) are partly covered, column i by coverage[i - begin], in [0, 1].
struct CoverageRow {
    int y = 0;
    int begin = 0;
    int fullBegin = 0;
    int fullEnd = 0;
    int end = 0;
    const float* coverage = nullptr;
};

}  // namespace tv
