#pragma once

#include "view/PacketQueue.h"
#include "view/core/ViewGeometry.h"

namespace tv {

class Canvas;
class CaptureHost;
class ViewRenderer;
struct ViewState;

// Turns presses, moves and releases of the pointer into pen samples for the canvas's stroke,
// colour samples, and move and zoom drags, by the view's mode. Every position is in window pixels
// and becomes a page pixel before the canvas sees it; what the stroke paints is shown at once.
// While no pen is near every sample is a mouse sample at full pressure (the stroke's pressure
// scale); while one is, the samples are the tablet's packets, each at its own place and pressure,
// read from the queue inside these handlers.
class StrokeCapture {
public:
    StrokeCapture(Canvas& canvas, ViewGeometry& geometry, ViewState& state, ViewRenderer& renderer,
                  CaptureHost& host, PacketQueue& packets);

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
    int PressPressure(int packetCount) const;
    void QueuePackets(int packetCount);

    Canvas& m_canvas;
    ViewGeometry& m_geometry;
    ViewState& m_state;
    ViewRenderer& m_renderer;
    CaptureHost& m_host;
    PacketQueue& m_packets;
    PacketQueue::Buffer m_buffer{};
    bool m_capture = false;
    WindowPoint quickMenuPoint;
};

}  // namespace tv
