#pragma once

#include "raster/Rect.h"
#include "view/core/ViewGeometry.h"

namespace tv {

// What the pointer handlers need from the window they serve.
class CaptureHost {
public:
    virtual ~CaptureHost() = default;
    // In window pixels.
    virtual WindowPoint ScrollPosition() const = 0;
    // Composes and shows this page area at once, without erasing anything.
    virtual void ShowPageArea(const Rect& area) = 0;
    // Redraws the whole view at once.
    virtual void RepaintNow() = 0;
    // The same for a step of a move or zoom drag; while more input already waits, the redraw
    // is left to the paint that follows it, so that a fast pointer is never followed late.
    virtual void RepaintDragStep() = 0;
    // A stroke changed the page.
    virtual void MarkModified() = 0;
    virtual void UpdateScrollSizes() = 0;
    virtual void SetPaintCursor() = 0;
    // A stroke became an undo record.
    virtual void UndoRecorded() = 0;
    // A right press in the painting mode calls up the quick menu palette at its point.
    virtual void CallUpQuickMenu() = 0;
    // The sampler took a new painting colour.
    virtual void ShowPenColor() = 0;
    // A move or zoom drag changed the offset or the zoom.
    virtual void ShowGeometry() = 0;
};

}  // namespace tv
