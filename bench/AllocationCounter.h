#pragma once

#include <cstddef>

namespace tv {

// Counts the calls of the global operator new in this program (it is replaced for the whole
// executable), so a check can tell whether painting allocates.
class AllocationCounter {
public:
    static std::size_t Count();
};

}  // namespace tv
