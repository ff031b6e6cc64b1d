#pragma once

#include <array>

namespace tv {

// The command numbers of the main menu.
enum MenuCommand : int {
    kSeparator = 0,
    kFileNew = 57600,
    kFileOpen = 57601,
    kFileSave = 57603,
    kFileSaveAs = 57604,
    kAppExit = 57665,
    kEditUndo = 57643,
    kEditRedo = 57644,
    kIncreasePageWidth = 32783,
    kIncreasePageHeight = 32784,
};

// One item of the main menu: the pop-up it is in, its caption ("&" marks the access key), its
// command and its shortcuts, the first of which the menu shows.
struct MenuItemRow {
    const char* popup;
    const char* caption;
    MenuCommand command;
    std::array<const char*, 2> shortcuts;
};

constexpr int kMenuItemCount = 12;

extern const std::array<MenuItemRow, kMenuItemCount> kMainMenuTable;

}  // namespace tv
