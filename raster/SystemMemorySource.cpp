/*
 * Gathers memory figures from text files and getrlimit. Read takes each figure on its own, so one
 * that cannot be read does not stop the others.
 */
#include "raster/SystemMemorySource.h"

#include <sys/resource.h>

#include <utility>

#include "raster/ControlGroupRoom.h"
#include "raster/ProcFile.h"

namespace tv {

namespace {

constexpr std::uint64_t kKibibyte = 1024;

// The limit is the running process's own, whatever the root folder. No limit and a failed call
// both give nullopt, and Read then leaves addressRoom unset by this step.
std::optional<std::uint64_t> AddressLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(limit.rlim_cur);
}

}  // namespace

SystemMemorySource::SystemMemorySource(std::string root) : m_root(std::move(root)) {}

MemoryFigures SystemMemorySource::Read() const {
    MemoryFigures figures;
    figures.available = ProcFile::Field(m_root + "/proc/meminfo", "MemAvailable:", kKibibyte);
    const std::string status = m_root + "/proc/self/status";
    figures.resident = ProcFile::Field(status, "VmRSS:", kKibibyte).value_or(0);
    figures.groupRoom = ControlGroupRoom::Read(m_root);
    if (const std::optional<std::uint64_t> limit = AddressLimit()) {
        // Without the size of the address space in use, none of the limit counts as left.
        const std::uint64_t used = ProcFile::Field(status, "VmSize:", kKibibyte).value_or(*limit);
        // Guards the unsigned subtraction, which would wrap to a huge room if the use exceeded the
        // limit.
        figures.addressRoom = *limit > used ? *limit - used : 0;
    }
    return figures;
}

}  // namespace tv
