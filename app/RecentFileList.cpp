/*
 * Keeps a short list of paths in memory and mirrors it in QSettings. Load replaces the list from
 * the store, while Add and Remove change it and then save it whole. The caption functions are
 * static and only turn a path into menu text.
 */
#include "app/RecentFileList.h"

#include <QSettings>
#include <QString>

#include <algorithm>

#include "app/AppNames.h"

namespace tv {

namespace {

constexpr const char* kGroup = "Recent File List";
constexpr const char* kEllipsis = "/...";

QString EntryKey(int index) { return QString("File%1").arg(index + 1); }

// "&" would mark an access key in a menu caption; "&&" shows one.
std::string EscapeAccessKeys(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '&') {
            escaped += '&';
        }
        escaped += c;
    }
    return escaped;
}

}  // namespace

// Empty entries and repeats are skipped and the rest close up, so an entry's index may differ from
// its stored number until the next Save.
void RecentFileList::Load() {
    m_paths.clear();
    QSettings store(kCompanyKey, kDisplayName);
    store.beginGroup(kGroup);
    for (int i = 0; i < kSize; ++i) {
        const std::string path = store.value(EntryKey(i)).toString().toStdString();
        if (!path.empty() && std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end()) {
            m_paths.push_back(path);
        }
    }
}

void RecentFileList::Add(const std::string& path) {
    // Erasing first keeps paths unique: adding the third of four again still leaves four, and
    // nothing falls off.
    std::erase(m_paths, path);
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > static_cast<std::size_t>(kSize)) {
        m_paths.resize(kSize);
    }
    Save();
}

void RecentFileList::Remove(int index) {
    if (index < 0 || index >= static_cast<int>(m_paths.size())) {
        return;
    }
    m_paths.erase(m_paths.begin() + index);
    Save();
}

void RecentFileList::Save() const {
    QSettings store(kCompanyKey, kDisplayName);
    // The old group goes first; otherwise, after a removal from three entries to two, the old
    // "File3" would come back at the next Load.
    store.remove(kGroup);
    store.beginGroup(kGroup);
    for (std::size_t i = 0; i < m_paths.size(); ++i) {
        store.setValue(EntryKey(static_cast<int>(i)), QString::fromStdString(m_paths[i]));
    }
    store.endGroup();
    store.sync();
}

std::string RecentFileList::AbbreviatePath(const std::string& path, std::size_t maxLength) {
    if (path.size() <= maxLength) {
        return path;
    }
    // Without a slash, npos + 1 wraps to 0 and the whole path counts as the name.
    const std::size_t nameStart = path.find_last_of('/') + 1;
    // Leading folders go first, one at a time, until the rest fits behind "/...".
    std::size_t cut = path.find('/', 1);
    while (cut != std::string::npos && cut < nameStart) {
        const std::string candidate = kEllipsis + path.substr(cut);
        if (candidate.size() <= maxLength) {
            return candidate;
        }
        cut = path.find('/', cut + 1);
    }
    // The name is returned whole even when it is longer than maxLength.
    return path.substr(nameStart);
}

// Escaping comes after shortening, so doubled "&" signs don't count towards the limit: entry 0
// with "/a/b&c.tif" becomes "&1 /a/b&&c.tif".
std::string RecentFileList::MenuCaption(int index, const std::string& path) {
    return "&" + std::to_string(index + 1) + " " +
           EscapeAccessKeys(AbbreviatePath(path, kMaxCaptionPathLength));
}

}  // namespace tv
