#pragma once

#include "view/FrameCommands.h"

namespace tv {

// Stands in for the main window: counts the Open commands the view hands to it and keeps the
// full-screen state the view asks for.
class RecordingFrameCommands : public FrameCommands {
public:
    void OnFileOpen() override { ++opens; }
    void EnterFullScreenPlacement() override { fullScreen = true; }
    void LeaveFullScreenPlacement() override { fullScreen = false; }
    bool IsFullScreen() const override { return fullScreen; }

    int opens = 0;
    bool fullScreen = false;
};

}  // namespace tv
