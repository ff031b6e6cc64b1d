#pragma once

#include <cstdint>

namespace tv {

// One row of the composed page: opaque white, then behind, then active (when given), then
// front, each drawn source-over. All pixels are premultiplied 32-bit words (bytes blue, green,
// red, alpha). Every step rounds exactly as the raster core's image source-over does,
//   out = min(255, s + (t + (t >> 8)) >> 8) with t = d * (255 - source alpha) + 128,
// so one fused pass gives the same bytes as three separate draws, while reading each source
// once and writing once.
using ComposeRowFunction = void (*)(std::uint32_t* out, const std::uint32_t* behind,
                                    const std::uint32_t* active, const std::uint32_t* front, int n);

void ComposeRowScalar(std::uint32_t* out, const std::uint32_t* behind, const std::uint32_t* active,
                      const std::uint32_t* front, int n);
#if defined(__x86_64__)
void ComposeRowSse2(std::uint32_t* out, const std::uint32_t* behind, const std::uint32_t* active,
                    const std::uint32_t* front, int n);
void ComposeRowAvx2(std::uint32_t* out, const std::uint32_t* behind, const std::uint32_t* active,
                    const std::uint32_t* front, int n);
#endif

// The version for the raster core's active SIMD level.
ComposeRowFunction ActiveComposeRow();

}  // namespace tv
