#pragma once

namespace tv {

// The main window's commands that the view's dispatcher runs as actions of its own: they need
// what only the window has, the open-file dialog and the recent files.
class FrameCommands {
public:
    virtual ~FrameCommands() = default;
    // Runs the open-file dialog and opens the chosen file.
    virtual void OnFileOpen() = 0;
};

}  // namespace tv
