#pragma once

#include <array>

#include "app/MainMenuTable.h"

namespace tv {

// One key of the main window's accelerators and the command it gives. A command may have
// several keys; the menu shows its own shortcut label.
struct AcceleratorRow {
    const char* keys;
    MenuCommand command;
};

constexpr int kAcceleratorCount = 21;

extern const std::array<AcceleratorRow, kAcceleratorCount> kAcceleratorTable;

}  // namespace tv
