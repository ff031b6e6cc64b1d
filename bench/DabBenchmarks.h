#pragma once

#include <string>
#include <vector>

namespace tv {

// The timed cases: single dabs of each size at random sub-pixel centres, pixman's plain fill of
// the same pixel counts, and the soft-brush stroke, each for the engine and every peer library.
class DabBenchmarks {
public:
    static constexpr int kPageSize = 1024;
    // Dabs per timed iteration; libmypaint renders its queued dabs after each batch.
    static constexpr int kBatch = 16;

    static const std::vector<float>& Diameters();
    static std::string DabName(float diameter, const char* library);
    static std::string FillName(float diameter, const char* library);
    static std::string StrokeName(const char* library);

    static void Register();
};

}  // namespace tv
