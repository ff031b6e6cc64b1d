#pragma once

#include <string>
#include <string_view>

#include "document/SettingsTable.h"

namespace tv {

// What the text typed for a setting comes to: a whole number within the setting's bounds, or
// the reason it is refused, worded for the user.
struct SettingEntry {
    bool accepted = false;
    int value = 0;
    std::string refusal;

    // Reads the text as a decimal whole number (spaces around it are allowed) and checks it
    // against the row's bounds.
    static SettingEntry Read(const SettingRow& row, std::string_view text);
};

}  // namespace tv
