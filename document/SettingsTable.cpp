/*
 * Clamps while the value is still long long, so a huge stored number cannot wrap when narrowed to
 * int.
 */
#include "document/SettingsTable.h"

#include <algorithm>

namespace tv {

int ClampSetting(const SettingRow& row, long long stored) {
    if (row.isSwitch) {
        return stored != 0 ? row.maximum : row.minimum;
    }
    return static_cast<int>(std::clamp<long long>(stored, row.minimum, row.maximum));
}

}  // namespace tv
