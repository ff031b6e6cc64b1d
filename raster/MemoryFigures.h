#pragma once

#include <cstdint>
#include <optional>

namespace tv {

// What the machine can still give the process, as read at one moment. A figure the system does
// not state, or a limit that is not set, is absent.
struct MemoryFigures {
    // Memory the system could hand out without swapping (MemAvailable).
    std::optional<std::uint64_t> available;
    // Room left under the tightest memory limit of the process's control groups, reclaimable
    // file cache counted as free.
    std::optional<std::uint64_t> groupRoom;
    // Address space the process may still map under its limit (RLIMIT_AS).
    std::optional<std::uint64_t> addressRoom;
    // The process's resident bytes.
    std::uint64_t resident = 0;
};

// Where the budget learns what the machine can give: the system's own files in the program,
// fixed figures in tests.
class MemorySource {
public:
    virtual ~MemorySource() = default;
    virtual MemoryFigures Read() const = 0;
};

}  // namespace tv
