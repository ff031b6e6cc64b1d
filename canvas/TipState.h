#pragma once

namespace tv {

class PenState;

// The dab size limits and the pressure divisor of one stroke, fixed at its start from the working
// brush.
struct TipState {
    unsigned pressureDivisor = 0;
    unsigned tipMaxWidth = 0;
    unsigned tipMaxHeight = 0;
    unsigned tipMinWidth = 0;
    unsigned tipMinHeight = 0;

    // The ratio is width:height in percent: below 100 narrows the dab, above 100 flattens it.
    // Hardness is the share of the pressure range that reaches the full tip.
    static TipState FromBrush(const PenState& pen, unsigned pressureScale);

    // Raw pressure to percent, 0..100; a divisor of 0 counts as full pressure.
    int PressurePercent(int rawPressure) const;
    float WidthAt(int percent) const;
    float HeightAt(int percent) const;
    // Dabs are stamped half a pixel apart for small tips, a pixel apart for larger ones.
    int StepsPerPixel() const { return tipMaxWidth <= 10 ? 2 : 1; }
    float Spacing() const { return 1.0f / static_cast<float>(StepsPerPixel()); }
};

}  // namespace tv
