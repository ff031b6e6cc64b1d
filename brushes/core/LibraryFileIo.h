#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tv {

enum class FileReadStatus {
    Read,
    NotOpenable,  // missing, unreadable, or not a regular file
    ReadFailed,   // opened, but the system reported an error while reading
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::NotOpenable;
    std::vector<std::uint8_t> bytes;
};

// Reads at most limit bytes from the start of a regular file, so that no file, however large,
// makes the caller hold more than limit bytes.
FileReadResult ReadFileHead(const std::string& path, std::size_t limit);

// Replaces the file's content so that the file is never seen truncated or half-written: the bytes
// go to a new file in the same directory, which is flushed to disk and then renamed over the old
// one. On any failure the old file stays as it was and the new one is removed. A symbolic link is
// followed, so the file it points to is replaced and the link stays. The permission bits of an
// existing file are kept.
bool ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace tv
