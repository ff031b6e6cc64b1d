/*
 * Lists the SIMD levels this machine can run, slowest kind first, names them for messages, and
 * selects the best level again when a scope ends.
 */
#include "SimdLevelScope.h"

namespace tv {

// Selects the best level, not the one in force before the scope.
SimdLevelScope::~SimdLevelScope() { SelectSimdLevel(BestSimdLevel()); }

std::vector<SimdLevel> SupportedLevels() {
    std::vector<SimdLevel> levels = {SimdLevel::Scalar};
    for (const SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2}) {
        if (static_cast<int>(level) <= static_cast<int>(BestSimdLevel())) {
            levels.push_back(level);
        }
    }
    return levels;
}

const char* LevelName(SimdLevel level) {
    switch (level) {
        case SimdLevel::Scalar:
            return "scalar";
        case SimdLevel::Sse2:
            return "SSE2";
        case SimdLevel::Avx2:
            return "AVX2";
    }
    return "?";
}

}  // namespace tv
