#pragma once

#include <vector>

#include "raster/BlendKernels.h"

namespace tv {

// Restores the kernels chosen at start-up when a test that picked others ends.
class SimdLevelScope {
public:
    SimdLevelScope() = default;
    ~SimdLevelScope();
    SimdLevelScope(const SimdLevelScope&) = delete;
    SimdLevelScope& operator=(const SimdLevelScope&) = delete;
};

// Every kernel set this machine can run, the scalar one first.
std::vector<SimdLevel> SupportedLevels();
const char* LevelName(SimdLevel level);

}  // namespace tv
