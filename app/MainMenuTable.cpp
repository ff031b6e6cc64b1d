#include "MainMenuTable.h"

namespace tv {

const std::array<MenuItemRow, kMenuItemCount> kMainMenuTable = {{
    {"&File", "&New", kFileNew, {"Ctrl+N", nullptr}},
    {"&File", "&Open...", kFileOpen, {"Ctrl+O", nullptr}},
    {"&File", "&Save", kFileSave, {"Ctrl+S", nullptr}},
    {"&File", "Save &As...", kFileSaveAs, {nullptr, nullptr}},
    {"&File", nullptr, kSeparator, {nullptr, nullptr}},
    {"&File", "E&xit", kAppExit, {nullptr, nullptr}},
    {"&Edit", "&Undo", kEditUndo, {"Ctrl+Z", "Alt+Backspace"}},
    {"&Edit", "Redo", kEditRedo, {"Ctrl+Y", nullptr}},
    {"&Edit", nullptr, kSeparator, {nullptr, nullptr}},
    {"&Edit", "Increase Width", kIncreasePageWidth, {nullptr, nullptr}},
    {"&Edit", "Increase Height", kIncreasePageHeight, {nullptr, nullptr}},
    {"&Edit", nullptr, kSeparator, {nullptr, nullptr}},
}};

}  // namespace tv
