#pragma once

namespace tv {

// The application's display name: the main window's title and the settings store's key.
constexpr const char* kDisplayName = "Tessel Veller 1.0";
constexpr const char* kCompanyKey = "Tessel Veller";
constexpr const char* kSettingsSection = "Pref";
// The command's name, which begins every line the program writes for the user on its own.
constexpr const char* kProgramName = "tesselveller";

}  // namespace tv
