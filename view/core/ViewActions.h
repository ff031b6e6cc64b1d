#pragma once

namespace tv {

// The numbers of the view's commands. The buttons of the quick menu palette and the file/edit
// menu carry them as control ids; the main menu and the accelerators reach the same numbers
// through the menu table's action column.
enum ViewAction : int {
    ActionLayerWindow = 200,
    ActionBrushSelector = 201,
    ActionBrushSetting = 202,
    ActionColorPicker = 203,
    ActionColorSampler = 204,
    ActionMove = 205,
    ActionZoom = 206,
    ActionFullScreen = 207,
    ActionFileEditMenu = 208,
    ActionNewFile = 209,
    ActionSaveFile = 210,
    ActionSaveFileAs = 211,
    ActionOpenFile = 212,
    ActionIncreaseWidth = 213,
    ActionIncreaseHeight = 214,
    ActionUndo = 215,
    ActionRedo = 216,
    ActionClearAll = 217,
    ActionResetPosition = 218,
};

// What the pointer does on the view. No mode uses 2.
enum class ViewMode : int {
    ModePaint = 0,
    ModeStroke = 1,
    ModeSample = 3,
    ModeMove = 4,
    ModeZoom = 5,
};

enum class StrokePhase : int { StrokeStarted = 0, StrokeContinuing = 1, NoStroke = 2 };

}  // namespace tv
