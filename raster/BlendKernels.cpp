/*
 * Holds one table of kernel function pointers for the whole process and works out the integer
 * constants that the fill and mask kernels take. The choice sits in a function-local static, set
 * on first use to the best supported level; SelectSimdLevel replaces level and table together
 * after checking the processor, and ActiveKernels and ActiveSimdLevel read that same state.
 */
#include "raster/BlendKernels.h"

#include <algorithm>

namespace tv {

namespace {

const BlendKernels& KernelsFor(SimdLevel level) {
#if defined(__x86_64__)
    switch (level) {
        case SimdLevel::Avx2:
            return Avx2Kernels();
        case SimdLevel::Sse2:
            return Sse2Kernels();
        case SimdLevel::Scalar:
            break;
    }
#else
    (void)level;
#endif
    return ScalarKernels();
}

struct Dispatch {
    SimdLevel level;
    const BlendKernels* kernels;
};

Dispatch& CurrentDispatch() {
    static Dispatch dispatch = {BestSimdLevel(), &KernelsFor(BestSimdLevel())};
    return dispatch;
}

bool Supports(SimdLevel level) {
    switch (level) {
        case SimdLevel::Scalar:
            return true;
        case SimdLevel::Sse2:
        case SimdLevel::Avx2:
            // Compares enumerator values, so SimdLevel must stay ordered from the weakest level to
            // the strongest.
            return static_cast<int>(level) <= static_cast<int>(BestSimdLevel());
    }
    return false;
}

}  // namespace

FillColor MakeFillColor(Color color, int opacity) {
    const int channels[4] = {BlueOf(color), GreenOf(color), RedOf(color), 255};
    FillColor fill;
    for (int c = 0; c < 4; ++c) {
        // At most 255 * 255 + 128 = 65153, which fits the unsigned 16 bits.
        fill.addend[c] = static_cast<std::uint16_t>(channels[c] * opacity + 128);
    }
    fill.inverse = static_cast<std::uint16_t>(255 - opacity);
    return fill;
}

MaskColor MakeMaskColor(Color color) {
    return MaskColor{{static_cast<std::int16_t>(BlueOf(color)),
                      static_cast<std::int16_t>(GreenOf(color)),
                      static_cast<std::int16_t>(RedOf(color)), 255}};
}

std::int16_t FullWeight(int opacity) {
    // Opacity 255 works out to 32768, one more than the signed 16 bits hold, hence the cap;
    // opacity 128 gives 4194431 / 255 = 16448.
    return static_cast<std::int16_t>(std::min(32767, (opacity * 32768 + 127) / 255));
}

SimdLevel BestSimdLevel() {
#if defined(__x86_64__)
    // SSE2 is part of every x86-64 processor.
    static const SimdLevel best =
        __builtin_cpu_supports("avx2") ? SimdLevel::Avx2 : SimdLevel::Sse2;
    return best;
#else
    return SimdLevel::Scalar;
#endif
}

const BlendKernels& ActiveKernels() { return *CurrentDispatch().kernels; }

SimdLevel ActiveSimdLevel() { return CurrentDispatch().level; }

bool SelectSimdLevel(SimdLevel level) {
    if (!Supports(level)) {
        return false;
    }
    CurrentDispatch() = {level, &KernelsFor(level)};
    return true;
}

}  // namespace tv
