#pragma once

#include "view/StrokeCapture.h"

namespace tv {

// The view's left-button handlers, which the tablet layer runs for the pen's tip as the mouse
// runs them for its button; the packets the tablet queued are read inside them.
class PenHandlers {
public:
    virtual ~PenHandlers() = default;
    virtual void PressAt(WindowPoint point) = 0;
    virtual void MoveAt(WindowPoint point, StrokeCapture::MoveButtons buttons) = 0;
    virtual void ReleaseAt(WindowPoint point) = 0;
    // Ends whatever the last press began, as a release would.
    virtual void EndCapture() = 0;
};

}  // namespace tv
