#include "app/AcceleratorTable.h"

namespace tv {

// Key names as QKeySequence reads them. Enter is both the main key (Return) and the keypad's.
const std::array<AcceleratorRow, kAcceleratorCount> kAcceleratorTable = {{
    {"Ctrl+N", kFileNew},      {"Ctrl+O", kFileOpen},       {"Ctrl+S", kFileSave},
    {"Ctrl+P", kFilePrint},    {"Ctrl+Z", kEditUndo},       {"Alt+Backspace", kEditUndo},
    {"Ctrl+Y", kEditRedo},     {"Alt+Return", kFullScreen}, {"Alt+Enter", kFullScreen},
    {"Ctrl+Q", kViewMove},     {"Ctrl+W", kViewZoom},       {"Ctrl+E", kResetPosition},
    {"Ctrl+A", kQuickMenu},    {"Ctrl+C", kEditCopy},       {"Ctrl+Ins", kEditCopy},
    {"Ctrl+X", kEditCut},      {"Shift+Del", kEditCut},     {"Ctrl+V", kEditPaste},
    {"Shift+Ins", kEditPaste}, {"F6", kNextPane},           {"Shift+F6", kPrevPane},
}};

}  // namespace tv
