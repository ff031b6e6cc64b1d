/*
 * Works out how much more memory the process may use before a control group limit stops it. For
 * each hierarchy version, the process's group path is matched with the memory controller's mounts,
 * and the room is read in the group's folder and in those above it. One running minimum passes
 * through both versions, so the tightest limit wins. The result stays empty if no folder yields
 * both a limit and a usage. Every path starts with the given root, so another directory tree can
 * stand in for the system's.
 */
#include "raster/ControlGroupRoom.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "raster/ProcFile.h"

namespace tv {

namespace {

// The files of one hierarchy's memory controller.
struct GroupFiles {
    const char* limit;
    const char* usage;
    const char* inactiveFile;
};

constexpr GroupFiles kVersion2{"memory.max", "memory.current", "inactive_file "};
// Version 1 keeps figures that include child groups under the total_ prefix; in version 2 the
// plain name already includes them.
constexpr GroupFiles kVersion1{"memory.limit_in_bytes", "memory.usage_in_bytes",
                               "total_inactive_file "};

struct Mount {
    std::string root;
    std::string point;
};

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

bool HasOption(const std::string& options, const std::string& wanted) {
    std::istringstream in(options);
    for (std::string option; std::getline(in, option, ',');) {
        if (option == wanted) {
            return true;
        }
    }
    return false;
}

// Mount lines: id, parent, device, root, mount point, options, optional fields, "-", type,
// source, super options.
std::vector<Mount> MemoryMounts(const std::string& root, bool version2) {
    std::vector<Mount> mounts;
    for (const std::string& line : ProcFile::Lines(root + "/proc/self/mountinfo")) {
        const std::vector<std::string> words = Words(line);
        const auto separator = std::find(words.begin(), words.end(), "-");
        // Without a separator the distance to the end is 0, so this also guards the reads of
        // separator[1] and separator[3] below.
        if (words.size() < 5 || words.end() - separator < 4) {
            continue;
        }
        const std::string& type = separator[1];
        const bool memory =
            version2 ? type == "cgroup2" : type == "cgroup" && HasOption(separator[3], "memory");
        if (memory) {
            mounts.push_back(Mount{words[3], words[4]});
        }
    }
    return mounts;
}

// The group's path in the hierarchy: "0::/path" for version 2, "N:...,memory,...:/path" for 1.
std::optional<std::string> GroupPath(const std::string& root, bool version2) {
    for (const std::string& line : ProcFile::Lines(root + "/proc/self/cgroup")) {
        const std::size_t first = line.find(':');
        // Searching on from npos + 1 would wrap to 0 and start the line again, hence the check
        // first.
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) {
            continue;
        }
        const std::string controllers = line.substr(first + 1, second - first - 1);
        if (version2 ? line.compare(0, first, "0") == 0 && controllers.empty()
                     : HasOption(controllers, "memory")) {
            return line.substr(second + 1);
        }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> RoomOf(const std::string& folder, const GroupFiles& files) {
    const std::optional<std::uint64_t> limit = ProcFile::Number(folder + "/" + files.limit);
    const std::optional<std::uint64_t> usage = ProcFile::Number(folder + "/" + files.usage);
    if (!limit || !usage) {
        return std::nullopt;
    }
    const std::uint64_t inactive =
        ProcFile::Field(folder + "/memory.stat", files.inactiveFile, 1).value_or(0);
    // Inactive file pages can be reclaimed, so they don't count as used. With limit 1000, usage
    // 700 and inactive 200 the room is 500. The min stops the unsigned subtraction from wrapping,
    // as the two figures are read at different moments.
    const std::uint64_t charged = *usage - std::min(inactive, *usage);
    return *limit > charged ? *limit - charged : 0;
}

void KeepLeast(std::optional<std::uint64_t>* least, std::optional<std::uint64_t> room) {
    // An empty room means unknown and leaves the minimum alone, whereas a room of 0 is a real
    // answer and replaces it.
    if (room && (!*least || *room < **least)) {
        *least = room;
    }
}

// The group's folder and every folder above it up to the mount point.
void ReadHierarchy(const std::string& root, bool version2, std::optional<std::uint64_t>* least) {
    const std::optional<std::string> path = GroupPath(root, version2);
    if (!path) {
        return;
    }
    const GroupFiles& files = version2 ? kVersion2 : kVersion1;
    for (const Mount& mount : MemoryMounts(root, version2)) {
        if (path->compare(0, mount.root.size(), mount.root) != 0) {
            continue;
        }
        // A mount root of "/a" turns the path "/a/b" into "/b". The root "/" is handled apart
        // because cutting one character would lose the leading slash.
        std::string below = mount.root == "/" ? *path : path->substr(mount.root.size());
        // Limits of parent groups bind as well. For "/a/b" this reads "/a/b", "/a" and finally the
        // empty string, the mount point itself, before stopping.
        while (true) {
            KeepLeast(least, RoomOf(root + mount.point + below, files));
            const std::size_t slash = below.find_last_of('/');
            if (below.empty() || slash == std::string::npos) {
                break;
            }
            below.erase(slash);
        }
    }
}

}  // namespace

std::optional<std::uint64_t> ControlGroupRoom::Read(const std::string& root) {
    std::optional<std::uint64_t> least;
    ReadHierarchy(root, true, &least);
    ReadHierarchy(root, false, &least);
    return least;
}

}  // namespace tv
