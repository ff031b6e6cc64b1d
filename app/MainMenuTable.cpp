/*
 * Lays out the main menu as one flat table and finds the view action behind a command number by
 * searching it from the top. A command that has a row without an action and a command that has no
 * row give the same empty result, so a caller can't tell them apart.
 */
#include "app/MainMenuTable.h"

namespace tv {

// The row count must agree with kMenuItemCount: an extra row doesn't compile, while a missing one
// leaves a last row of null pointers and command 0.
const std::array<MenuItemRow, kMenuItemCount> kMainMenuTable = {{
    {"&File", "&New", "Ctrl+N", kFileNew, ActionNewFile},
    {"&File", "&Open...", "Ctrl+O", kFileOpen, ActionOpenFile},
    {"&File", "&Save", "Ctrl+S", kFileSave, ActionSaveFile},
    {"&File", "Save &As...", nullptr, kFileSaveAs, ActionSaveFileAs},
    {"&File", nullptr, nullptr, kSeparator},
    {"&File", "Recent File", nullptr, kFileMruFile1},
    {"&File", nullptr, nullptr, kSeparator},
    {"&File", "E&xit", nullptr, kAppExit},
    {"&Edit", "&Undo", "Ctrl+Z", kEditUndo, ActionUndo},
    {"&Edit", "Redo", "Ctrl+Y", kEditRedo, ActionRedo},
    {"&Edit", nullptr, nullptr, kSeparator},
    {"&Edit", "Increase Width", nullptr, kIncreasePageWidth, ActionIncreaseWidth},
    {"&Edit", "Increase Height", nullptr, kIncreasePageHeight, ActionIncreaseHeight},
    {"&Edit", "Clear All", nullptr, kClearAll, ActionClearAll},
    {"&Edit", nullptr, nullptr, kSeparator},
    {"&Edit", "Preference", nullptr, kPreference},
    {"&Edit", "&Full Screen/Window", "Alt+Enter", kFullScreen, ActionFullScreen},
    {"View", "Move", "Ctrl+Q", kViewMove, ActionMove},
    {"View", "Zoom", "Ctrl+W", kViewZoom, ActionZoom},
    {"View", "Reset Position", "Ctrl+E", kResetPosition, ActionResetPosition},
    {"Tool", "Quick Menu", "Ctrl+A", kQuickMenu},
    {"&Help", "Quick Guide", nullptr, kQuickGuide},
    {"&Help", "Custom Brush Guide", nullptr, kCustomBrushGuide},
    {"&Help", nullptr, nullptr, kSeparator},
    {"&Help", "&About Tessel Veller", nullptr, kAppAbout},
}};

// For example, 32800 gives ActionMove, while 32790 (a row without an action) and 57617 (a recent
// file with no row) both give nullopt.
std::optional<ViewAction> ViewActionForCommand(int command) {
    for (const MenuItemRow& row : kMainMenuTable) {
        if (row.command == command) {
            return row.action;
        }
    }
    return std::nullopt;
}

}  // namespace tv
