#pragma once

namespace tv {

class PenState;

// The opacity limits of the dabs. Unlike the tip, they are read from the working brush for every
// segment, so a transparency changed during a stroke shows from the next segment on.
struct AlphaRange {
    int minAlpha = 0;
    int maxAlpha = 0;

    // Out-of-range parameters (only an edited brush file can hold them) are clamped to 0..255,
    // with the minimum no higher than the maximum.
    static AlphaRange FromBrush(const PenState& pen);

    // Dab alpha at a pressure percent, 0..100.
    int At(int percent) const { return minAlpha + (maxAlpha - minAlpha) * percent / 100; }
};

}  // namespace tv
