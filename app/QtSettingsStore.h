#pragma once

#include "app/SettingsStore.h"

namespace tv {

// The settings store in QSettings: organisation "Tessel Veller", application "Tessel Veller 1.0",
// group "Pref", which on Linux is a file in the XDG configuration folder.
class QtSettingsStore : public SettingsStore {
public:
    std::optional<long long> ReadInt(const std::string& key) const override;
    void WriteInt(const std::string& key, int value) override;
};

}  // namespace tv
