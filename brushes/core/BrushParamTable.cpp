/*
 * Holds the slider label and range of each brush parameter, in parameter index order because
 * CBrushDialog picks rows by position, not by the index field.
 */
#include "brushes/core/BrushParamTable.h"

namespace tv {

const std::array<BrushParamInfo, kBrushParamCount> kBrushParamTable = {{
    {kMaxTipSize, "maxTipSize", "Max Tip Size", 1, 80},
    {kMinTipSize, "minTipSize", "Min Tip Size", 1, 80},
    {kRatio, "ratio", "Width:Height Ratio", 1, 200},
    {kHardness, "hardness", "Tip Hardness", 1, 100},
    {kTransparency, "transparency", "Transparency", 1, 255},
    {kMinAlpha, "minAlpha", "Min Alpha", 1, 255},
}};

}  // namespace tv
