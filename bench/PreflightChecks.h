#pragma once

#include <ostream>

namespace tv {

// What the timings alone do not show, printed before them: how exact each library's dabs are,
// whether the peers' stroke is really the engine's stroke, and whether the engine allocates while
// it paints. Each returns false when its check fails.
class PreflightChecks {
public:
    static bool PrintExactness(std::ostream& out);
    static bool CheckStrokeDabs(std::ostream& out);
    static bool CheckAllocations(std::ostream& out);
};

}  // namespace tv
