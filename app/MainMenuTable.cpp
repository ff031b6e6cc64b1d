#include "app/MainMenuTable.h"

namespace tv {

const std::array<MenuItemRow, kMenuItemCount> kMainMenuTable = {{
    {"&File", "&New", "Ctrl+N", kFileNew},
    {"&File", "&Open...", "Ctrl+O", kFileOpen},
    {"&File", "&Save", "Ctrl+S", kFileSave},
    {"&File", "Save &As...", nullptr, kFileSaveAs},
    {"&File", nullptr, nullptr, kSeparator},
    {"&File", "Recent File", nullptr, kFileMruFile1},
    {"&File", nullptr, nullptr, kSeparator},
    {"&File", "E&xit", nullptr, kAppExit},
    {"&Edit", "&Undo", "Ctrl+Z", kEditUndo},
    {"&Edit", "Redo", "Ctrl+Y", kEditRedo},
    {"&Edit", nullptr, nullptr, kSeparator},
    {"&Edit", "Increase Width", nullptr, kIncreasePageWidth},
    {"&Edit", "Increase Height", nullptr, kIncreasePageHeight},
    {"&Edit", "Clear All", nullptr, kClearAll},
    {"&Edit", nullptr, nullptr, kSeparator},
    {"&Edit", "Preference", nullptr, kPreference},
    {"&Edit", "&Full Screen/Window", "Alt+Enter", kFullScreen},
    {"View", "Move", "Ctrl+Q", kViewMove},
    {"View", "Zoom", "Ctrl+W", kViewZoom},
    {"View", "Reset Position", "Ctrl+E", kResetPosition},
    {"Tool", "Quick Menu", "Ctrl+A", kQuickMenu},
    {"&Help", "Quick Guide", nullptr, kQuickGuide},
    {"&Help", "Custom Brush Guide", nullptr, kCustomBrushGuide},
    {"&Help", nullptr, nullptr, kSeparator},
    {"&Help", "&About Tessel Veller", nullptr, kAppAbout},
}};

}  // namespace tv
