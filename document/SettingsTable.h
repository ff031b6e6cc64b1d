#pragma once

#include <array>
#include <cstddef>

namespace tv {

// The user settings in the settings store: key, value when absent, and the bounds within which
// the program keeps them. The start-up, the Preferences dialog, the document and the headless
// tool all read them here.
struct SettingRow {
    const char* key;
    int defaultValue;
    int minimum;
    int maximum;
    // An on/off setting: any value but 0 means on.
    bool isSwitch;
};

// The rows of the table by name, in the order the program reads them at start-up.
enum class SettingId { MaxLayerNum, MaxNumUndo, MaxPageWidth, MaxPageHeight, ShowQuickStart };

inline constexpr std::array<SettingRow, 5> kSettingsTable = {{
    {"maxLayerNum", 100, 1, 999999, false},
    {"maxNumUndo", 30, 0, 999999, false},
    {"maxPageWidth", 1024, 10, 999999, false},
    {"maxPageHeight", 1024, 10, 999999, false},
    {"showQuickStart", 1, 0, 1, true},
}};

constexpr const SettingRow& Setting(SettingId id) {
    return kSettingsTable[static_cast<std::size_t>(id)];
}

// A stored value brought within the row's bounds; a switch is on (its maximum) for any value but
// 0, so that no stored value turns it off but 0 itself.
int ClampSetting(const SettingRow& row, long long stored);

}  // namespace tv
