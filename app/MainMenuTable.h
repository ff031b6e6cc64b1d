#pragma once

#include <array>
#include <optional>

#include "view/core/ViewActions.h"

namespace tv {

// The command numbers of the main menu and the accelerators.
enum MenuCommand : int {
    kSeparator = 0,
    kFileNew = 57600,
    kFileOpen = 57601,
    kFileSave = 57603,
    kFileSaveAs = 57604,
    kFilePrint = 57607,
    // The recent files take this number and the next three.
    kFileMruFile1 = 57616,
    kEditCopy = 57634,
    kEditCut = 57635,
    kEditPaste = 57637,
    kEditUndo = 57643,
    kEditRedo = 57644,
    kAppAbout = 57664,
    kAppExit = 57665,
    kNextPane = 57680,
    kPrevPane = 57681,
    kIncreasePageWidth = 32783,
    kIncreasePageHeight = 32784,
    kClearAll = 32788,
    kPreference = 32790,
    kFullScreen = 32794,
    kViewZoom = 32798,
    kResetPosition = 32799,
    kViewMove = 32800,
    kQuickMenu = 32804,
    kQuickGuide = 32809,
    kCustomBrushGuide = 32810,
};

// One item of the main menu: the pop-up it is in, its caption ("&" marks the access key), the
// shortcut label shown after it, its command and, for a command of the view, the view action
// that carries it out. The keys themselves are in the accelerator table. A command without an
// action is the main window's own.
struct MenuItemRow {
    const char* popup;
    const char* caption;
    const char* shortcutLabel;
    MenuCommand command;
    std::optional<ViewAction> action = std::nullopt;
};

constexpr int kMenuItemCount = 25;

// Top to bottom, pop-up after pop-up, as the menu bar shows them.
extern const std::array<MenuItemRow, kMenuItemCount> kMainMenuTable;

// The view action a command runs as, if it is one of the view's.
std::optional<ViewAction> ViewActionForCommand(int command);

}  // namespace tv
