#pragma once

#include <array>

namespace tv {

// The user settings in the settings store: key, value when absent, and the bounds within which
// the program keeps them.
struct SettingRow {
    const char* key;
    int defaultValue;
    int minimum;
    int maximum;
};

constexpr int kSettingCount = 5;

// In the order the program reads them at start-up.
extern const std::array<SettingRow, kSettingCount> kSettingsTable;

// The rows of the table by name.
enum SettingId : int {
    kMaxLayerNumSetting = 0,
    kMaxNumUndoSetting = 1,
    kMaxPageWidthSetting = 2,
    kMaxPageHeightSetting = 3,
    kShowQuickStartSetting = 4,
};

inline const SettingRow& Setting(SettingId id) { return kSettingsTable[id]; }

// A stored value brought within the row's bounds.
int ClampSetting(const SettingRow& row, long long stored);

}  // namespace tv
