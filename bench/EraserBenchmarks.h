#pragma once

#include <string>
#include <vector>

namespace tv {

// The eraser against the brush: single dabs of the same sizes at the same random centres, by the
// eraser as it paints now, by the eraser as it used to (locking the box as straight pixels), and
// by a soft brush; and an eraser stroke of 80 px at 30 px per pen sample, timed per sample.
class EraserBenchmarks {
public:
    static const std::vector<float>& Diameters();
    // way: "brush", "eraser" or "through-lock".
    static std::string DabName(float diameter, const char* way);
    static std::string StrokeName(const char* way);

    static constexpr float kStrokeDiameter = 80;
    static constexpr int kStrokeStep = 30;

    static void Register();
};

}  // namespace tv
