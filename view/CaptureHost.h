#pragma once

#include "view/core/ViewGeometry.h"

namespace tv {

// What the pointer handlers need from the window they serve.
class CaptureHost {
public:
    virtual ~CaptureHost() = default;
    // In window pixels.
    virtual WindowPoint ScrollPosition() const = 0;
    virtual WindowSize ScreenSize() const = 0;
    virtual WindowPoint WindowOrigin() const = 0;
    // Repaints the view at once, without erasing it.
    virtual void RepaintNow() = 0;
    virtual void UpdateScrollSizes() = 0;
    virtual void SetPaintCursor() = 0;
    // A stroke became an undo record.
    virtual void UndoRecorded() = 0;
};

}  // namespace tv
