#pragma once

#include <string>
#include <vector>

namespace tv {

// The files opened last, newest first, kept in the settings store beside the settings (group
// "Recent File List", keys "File1" to "File4") and written there at every change.
class RecentFileList {
public:
    static constexpr int kSize = 4;
    // Longer paths are shortened in the menu.
    static constexpr std::size_t kMaxCaptionPathLength = 30;

    void Load();
    // Puts the path at the top; a path already in the list moves there, and the oldest falls off
    // a full list.
    void Add(const std::string& path);
    void Remove(int index);

    const std::vector<std::string>& GetPaths() const { return m_paths; }

    // The menu caption of entry index: its number as the access key, then the path, shortened
    // to "/.../dir/name" or at last to the name alone when it is long.
    static std::string MenuCaption(int index, const std::string& path);
    static std::string AbbreviatePath(const std::string& path, std::size_t maxLength);

private:
    void Save() const;

    std::vector<std::string> m_paths;
};

}  // namespace tv
