/*
 * Works out a stroke's smallest and largest dab size and its pressure divisor from the brush, then
 * turns pen pressure into a size. A raw pressure goes through PressurePercent first, and the
 * percentage it returns is what WidthAt and HeightAt take.
 */
#include "canvas/TipState.h"

#include <algorithm>

#include "canvas/PenState.h"

namespace tv {

namespace {

// Negative values become 0, as a plain cast to unsigned would wrap them to a huge size.
unsigned NonNegative(long long value) { return value < 0 ? 0u : static_cast<unsigned>(value); }

// (200 - ratio) percent of a size for flattened tips, ratio percent for narrowed ones.
unsigned Scaled(long long size, long long percent) { return NonNegative(percent * size / 100); }

}  // namespace

TipState TipState::FromBrush(const PenState& pen, unsigned pressureScale) {
    const long long maxTip = pen.GetParam(kMaxTipSize);
    const long long minTip = pen.GetParam(kMinTipSize);
    const long long ratio = pen.GetParam(kRatio);
    const long long hardness = pen.GetParam(kHardness);

    TipState tip;
    // With hardness 50 and a scale of 1000 the divisor is 500, so a raw pressure of 250 gives 50
    // percent, and 500 or more gives 100.
    tip.pressureDivisor = NonNegative(hardness * pressureScale / 100);
    if (ratio > 100) {
        tip.tipMaxWidth = NonNegative(maxTip);
        // Ratio 150 with a maximum of 20 gives a tip 20 wide and 10 high; from 200 up the height
        // is 0.
        tip.tipMaxHeight = Scaled(tip.tipMaxWidth, 200 - ratio);
        tip.tipMinWidth = NonNegative(minTip);
        tip.tipMinHeight = Scaled(tip.tipMinWidth, 200 - ratio);
    } else if (ratio == 100) {
        tip.tipMaxWidth = tip.tipMaxHeight = NonNegative(maxTip);
        tip.tipMinWidth = tip.tipMinHeight = NonNegative(minTip);
    } else {
        tip.tipMaxHeight = NonNegative(maxTip);
        tip.tipMaxWidth = Scaled(tip.tipMaxHeight, ratio);
        tip.tipMinHeight = NonNegative(minTip);
        tip.tipMinWidth = Scaled(tip.tipMinHeight, ratio);
    }
    // A brush whose minimum exceeds its maximum (only an edited brush file can hold one) paints
    // at its maximum throughout, so sizes never leave 0..maximum.
    tip.tipMinWidth = std::min(tip.tipMinWidth, tip.tipMaxWidth);
    tip.tipMinHeight = std::min(tip.tipMinHeight, tip.tipMaxHeight);
    return tip;
}

int TipState::PressurePercent(int rawPressure) const {
    if (pressureDivisor == 0) {
        return 100;
    }
    const long long percent = static_cast<long long>(rawPressure) * 100 / pressureDivisor;
    return static_cast<int>(std::clamp(percent, 0LL, 100LL));
}

// Runs in a straight line: 2 and 20 at 50 percent give 11. The unsigned difference cannot wrap
// because FromBrush holds the minimum to the maximum.
float TipState::WidthAt(int percent) const {
    return static_cast<float>(tipMinWidth) +
           static_cast<float>(tipMaxWidth - tipMinWidth) * static_cast<float>(percent) / 100.0f;
}

float TipState::HeightAt(int percent) const {
    return static_cast<float>(tipMinHeight) +
           static_cast<float>(tipMaxHeight - tipMinHeight) * static_cast<float>(percent) / 100.0f;
}

}  // namespace tv
