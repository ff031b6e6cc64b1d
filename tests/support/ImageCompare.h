#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "raster/Surface.h"
#include "support/ReferenceRaster.h"

namespace tv {

// Checks every pixel of the surface against expected straight values (row by row, width x
// height of them), in the surface's own storage: a premultiplied surface is compared with the
// expected colour times alpha / 255, a straight one with the expected colour (only where the
// expected alpha is above the tolerance, since a transparent pixel's colour is free). Passes when
// no stored channel is further than tolerance from the expected one; otherwise reports the first
// bad pixel as (x, y), the stored value and the expected one.
::testing::AssertionResult SurfaceMatches(const Surface& surface,
                                          const std::vector<ReferencePixel>& expected,
                                          double tolerance);

// The same with expected straight colours, compared as straight colours read back with
// GetPixel, for cases whose exact result is a whole colour.
::testing::AssertionResult SurfaceMatchesColors(const Surface& surface,
                                                const std::vector<Color>& expected, int tolerance);

}  // namespace tv
