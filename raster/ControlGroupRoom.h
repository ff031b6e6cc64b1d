#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tv {

// The memory a process may still charge to its control groups before one of them reaches its
// limit: for the group the process is in and every group above it, the limit less the usage,
// with the inactive file cache counted as free since the kernel reclaims it first; the least of
// these. Both hierarchies are read, version 2 (memory.max, memory.current) and version 1
// (memory.limit_in_bytes, memory.usage_in_bytes), found through /proc/self/mountinfo and
// /proc/self/cgroup below the root folder. Absent when no group has a limit.
class ControlGroupRoom {
public:
    static std::optional<std::uint64_t> Read(const std::string& root);
};

}  // namespace tv
