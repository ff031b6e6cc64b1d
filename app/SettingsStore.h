#pragma once

#include <optional>
#include <string>

namespace tv {

// The per-user settings store as the settings' readers and writers see it: integers under the
// keys of the settings table.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The stored value; nothing when the key is absent or holds no integer.
    virtual std::optional<long long> ReadInt(const std::string& key) const = 0;
    // Stores the value at once, so that it survives however the program ends.
    virtual void WriteInt(const std::string& key, int value) = 0;
};

}  // namespace tv
