#pragma once

#include <array>

namespace tv {

// One picture button of the quick menu palette or the file/edit menu: the action it sends (also
// its control id), its tooltip, its two pictures and its top-left corner in the window.
struct MenuButtonRow {
    int action;
    const char* toolTip;
    int normalBitmap;
    int pressedBitmap;
    int x;
    int y;
};

inline constexpr int kMenuButtonSize = 35;

// Columns of three, top to bottom, then left to right.
inline constexpr std::array<MenuButtonRow, 9> kQuickMenuButtons = {{
    {200, "Layer Window", 212, 211, 60, 0},
    {201, "Brush Selector", 184, 185, 60, 35},
    {202, "Brush Setting", 187, 186, 60, 70},
    {203, "Color Picker", 189, 188, 95, 0},
    {204, "Color Sampler", 191, 190, 95, 35},
    {205, "Move", 193, 192, 95, 70},
    {206, "Zoom", 195, 194, 130, 0},
    {207, "Enable/Disable Full Screen Mode (Alt+Enter)", 197, 196, 130, 35},
    {208, "File/Edit Quick Menu", 199, 198, 130, 70},
}};

inline constexpr std::array<MenuButtonRow, 9> kFileEditMenuButtons = {{
    {209, "New File", 200, 201, 0, 0},
    {210, "Save File", 203, 202, 0, 35},
    {211, "Save File As", 205, 204, 0, 70},
    {212, "Open File", 206, 207, 35, 0},
    {213, "Increase Page Width", 214, 213, 35, 35},
    {214, "Increase Page Height", 216, 215, 35, 70},
    {215, "Undo", 218, 217, 70, 0},
    {216, "Redo", 220, 219, 70, 35},
    {217, "Clear All", 222, 221, 70, 70},
}};

}  // namespace tv
