// The system's figures read from a system laid out by the test: the memory available, the
// process's resident size, and the control groups' limits of both versions, in the group itself
// or above it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "raster/ControlGroupRoom.h"
#include "raster/SystemMemorySource.h"
#include "support/TempDir.h"

namespace tv {
namespace {

// The fields before the lone dash describe the mount, with the mount point fifth. The file system
// type comes right after the dash.
constexpr const char* kVersion2Mount =
    "30 23 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw,nsdelegate\n";
// The memory line carries an optional field, "shared:9", before the dash, so the type has to be
// found from the dash and not by counting fields. The cpu hierarchy stands first, so taking the
// first cgroup mount would fail.
constexpr const char* kVersion1Mounts =
    "33 32 0:30 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
    "36 32 0:33 / /sys/fs/cgroup/memory rw,relatime shared:9 - cgroup cgroup rw,memory\n";

class SystemMemoryTest : public ::testing::Test {
protected:
    // The path must be relative: joining an absolute one would replace the temporary directory and
    // write to the real system. The temporary stream closes at the end of its statement, so the
    // text is on disk before the code under test reads it.
    void Write(const std::string& path, const std::string& text) {
        const std::filesystem::path file = dir.Path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // An empty result means that no limit was found, while zero means a limit that is used up.
    std::optional<std::uint64_t> GroupRoom() const {
        return ControlGroupRoom::Read(dir.Path().string());
    }

    TempDir dir;
};

TEST_F(SystemMemoryTest, ReadsTheAvailableAndResidentBytes) {
    Write("proc/meminfo",
          "MemTotal:       16000000 kB\nMemFree:  100 kB\nMemAvailable:    8000000 kB\n");
    Write("proc/self/status", "Name:\ttv\nVmSize:\t  900000 kB\nVmRSS:\t   12345 kB\n");
    const MemoryFigures figures = SystemMemorySource(dir.Path().string()).Read();
    EXPECT_EQ(figures.available, std::uint64_t{8000000} * 1024);
    EXPECT_EQ(figures.resident, std::uint64_t{12345} * 1024);
    // No mountinfo or cgroup file was written here, so there is no group to find.
    EXPECT_FALSE(figures.groupRoom);
}

TEST_F(SystemMemoryTest, AbsentFilesStateNothing) {
    const MemoryFigures figures = SystemMemorySource(dir.Path().string()).Read();
    EXPECT_FALSE(figures.available);
    EXPECT_EQ(figures.resident, 0u);
    EXPECT_FALSE(figures.groupRoom);
}

TEST_F(SystemMemoryTest, Version2LimitOfTheGroupLessItsUsageAndActiveCache) {
    Write("proc/self/mountinfo", kVersion2Mount);
    Write("proc/self/cgroup", "0::/user.slice/app.scope\n");
    Write("sys/fs/cgroup/user.slice/app.scope/memory.max", "1000000\n");
    Write("sys/fs/cgroup/user.slice/app.scope/memory.current", "400000\n");
    Write("sys/fs/cgroup/user.slice/app.scope/memory.stat",
          "anon 300000\nfile 100000\nactive_file 40000\ninactive_file 60000\n");
    // Only inactive_file comes off the usage: 400000 - 60000 = 340000 are in use, which leaves
    // 660000. Taking off active_file would give 640000, and the whole of file 700000.
    EXPECT_EQ(GroupRoom(), 1000000 - (400000 - 60000));
}

TEST_F(SystemMemoryTest, Version2LimitAboveTheGroupCounts) {
    Write("proc/self/mountinfo", kVersion2Mount);
    Write("proc/self/cgroup", "0::/user.slice/app.scope\n");
    Write("sys/fs/cgroup/user.slice/app.scope/memory.max", "max\n");
    Write("sys/fs/cgroup/user.slice/app.scope/memory.current", "400000\n");
    Write("sys/fs/cgroup/user.slice/memory.max", "2000000\n");
    Write("sys/fs/cgroup/user.slice/memory.current", "1500000\n");
    // The group itself states "max", so its parent decides: 2000000 - 1500000. Without a
    // memory.stat there, nothing is taken off the usage.
    EXPECT_EQ(GroupRoom(), 500000u);
}

TEST_F(SystemMemoryTest, Version1MemoryHierarchyFoundAmongTheOthers) {
    Write("proc/self/mountinfo", kVersion1Mounts);
    Write("proc/self/cgroup", "9:cpu,cpuacct:/\n4:memory:/jobs/42\n0::/\n");
    Write("sys/fs/cgroup/memory/jobs/42/memory.limit_in_bytes", "3000000\n");
    Write("sys/fs/cgroup/memory/jobs/42/memory.usage_in_bytes", "1000000\n");
    Write("sys/fs/cgroup/memory/jobs/42/memory.stat", "cache 10\ntotal_inactive_file 200000\n");
    // The unlimited root states the largest page-aligned number.
    Write("sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n");
    Write("sys/fs/cgroup/memory/memory.usage_in_bytes", "5000000000\n");
    // 800000 in use leave 2200000, far less than the root leaves, so the tightest group counts.
    EXPECT_EQ(GroupRoom(), 3000000 - (1000000 - 200000));
}

TEST_F(SystemMemoryTest, UsageAboveTheLimitLeavesNoRoom) {
    Write("proc/self/mountinfo", kVersion2Mount);
    Write("proc/self/cgroup", "0::/\n");
    Write("sys/fs/cgroup/memory.max", "1000\n");
    Write("sys/fs/cgroup/memory.current", "5000\n");
    // The plain difference, 1000 - 5000, would wrap to a huge number in the unsigned result.
    EXPECT_EQ(GroupRoom(), 0u);
}

TEST_F(SystemMemoryTest, NoLimitAnywhereStatesNoRoom) {
    Write("proc/self/mountinfo", std::string(kVersion2Mount) + kVersion1Mounts);
    Write("proc/self/cgroup", "4:memory:/a\n0::/b\n");
    Write("sys/fs/cgroup/b/memory.max", "max\n");
    Write("sys/fs/cgroup/b/memory.current", "400000\n");
    Write("sys/fs/cgroup/memory/a/memory.usage_in_bytes", "1000000\n");
    // One group says "max" and the other has a usage but no limit file; neither may turn into a
    // room of zero.
    EXPECT_FALSE(GroupRoom());
}

}  // namespace
}  // namespace tv
