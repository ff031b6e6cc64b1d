#pragma once

namespace tv {

// The main window's commands that the view's dispatcher runs as actions of its own: they need
// what only the window has, the open-file dialog, the recent files and the window's place.
class FrameCommands {
public:
    virtual ~FrameCommands() = default;
    // Runs the open-file dialog and opens the chosen file.
    virtual void OnFileOpen() = 0;
    // Full screen: the window grows beyond the screen until only the view is on it; leaving
    // puts the window back where it was.
    virtual void EnterFullScreenPlacement() = 0;
    virtual void LeaveFullScreenPlacement() = 0;
    virtual bool IsFullScreen() const = 0;
};

}  // namespace tv
