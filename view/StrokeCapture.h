#pragma once

#include "view/core/ViewGeometry.h"

namespace tv {

class Canvas;
class CaptureHost;
class ViewRenderer;
struct ViewState;

// Turns presses, moves and releases of the pointer into pen samples for the canvas's stroke,
// colour samples, and move and zoom drags, by the view's mode. Every position is in window pixels
// and becomes a page pixel before the canvas sees it; what the stroke paints is shown at once.
// Until a tablet is in use every sample is a mouse sample at full pressure (the stroke's pressure
// scale).
class StrokeCapture {
public:
    StrokeCapture(Canvas& canvas, ViewGeometry& geometry, ViewState& state, ViewRenderer& renderer,
                  CaptureHost& host);

    // Which buttons and keys a move reports.
    struct MoveButtons {
        bool left = false;
        // The left button and no other button or modifier key.
        bool leftOnly = false;
    };

    void Press(WindowPoint point);
    void Move(WindowPoint point, MoveButtons buttons);
    void Release(WindowPoint point);
    // Another window, a dialog or a menu took the pointer: whatever the press began ends as a
    // release would end it, the stroke as its undo step.
    void CaptureLost();
    // screenPoint in screen pixels.
    void RightPress(WindowPoint screenPoint);

    WindowPoint GetQuickMenuPoint() const { return quickMenuPoint; }

private:
    void SampleColor(WindowPoint point);
    void DragStep(WindowPoint point);
    void Show(const Rect& painted);

    Canvas& m_canvas;
    ViewGeometry& m_geometry;
    ViewState& m_state;
    ViewRenderer& m_renderer;
    CaptureHost& m_host;
    bool m_capture = false;
    WindowPoint quickMenuPoint;
};

}  // namespace tv
