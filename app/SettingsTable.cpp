/*
 * Holds the table of user settings and brings stored values within its bounds.
 */
#include "app/SettingsTable.h"

#include <algorithm>

namespace tv {

const std::array<SettingRow, kSettingCount> kSettingsTable = {{
    {"maxLayerNum", 100, 1, 999999},
    {"maxNumUndo", 30, 0, 999999},
    {"maxPageWidth", 1024, 10, 999999},
    {"maxPageHeight", 1024, 10, 999999},
    {"showQuickStart", 1, 0, 1},
}};

int ClampSetting(const SettingRow& row, long long stored) {
    // Clamped before the cast, so a stored value beyond int's range cannot wrap: 5000000000 for
    // maxNumUndo becomes 999999.
    return static_cast<int>(std::clamp<long long>(stored, row.minimum, row.maximum));
}

}  // namespace tv
