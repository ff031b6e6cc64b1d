#pragma once

#include <QObject>

#include <functional>

#include "view/PacketQueue.h"

class QMouseEvent;
class QTabletEvent;
class QWidget;

namespace tv {

class PenHandlers;

// The view's tablet: Qt's tablet events on the view's viewport become packets in the queue the
// pointer handlers read, and the pen's tip runs those handlers as the left mouse button does.
// Everything else the pen does (hovering, the barrel buttons, the scroll bars) is left to Qt,
// which turns it into mouse events.
//
// Proximity comes from Qt's application-wide proximity events. Many drivers send none, so a
// tablet event while no pen is believed near, or from the other pen end, counts as the pen
// coming near first, and a press of a real mouse counts as the pen having left. Bringing the
// eraser end near selects the eraser brush; bringing the tip back restores the brush used before.
class TabletContext : public QObject {
    Q_OBJECT

public:
    // Qt reports pressure as 0..1 and hides the device's own maximum; this many steps are finer
    // than any brush setting can tell apart.
    static constexpr unsigned kPressureScale = 65535;
    // Cursor indexes: the eraser end of a pen is 2 (5 on a second pen), a puck is 0.
    static constexpr unsigned kPuckCursor = 0;
    static constexpr unsigned kPenCursor = 1;
    static constexpr unsigned kEraserCursor = 2;
    static constexpr unsigned kSecondEraserCursor = 5;
    // The brush selector's id of "Medium Eraser".
    static constexpr int kEraserBrushId = 4015;
    static constexpr const char* kNoTabletMessage =
        "Could Not Open Tablet Context.\n(Please connect tablet.)\n";

    TabletContext(QWidget* viewport, PacketQueue& packets, PenHandlers& handlers);
    ~TabletContext() override;

    // Whether the window system lists a pen, airbrush or puck.
    static bool IsTabletKnown();

    // Whether the view should handle this mouse event: not while the pen's tip is down, as Qt
    // may send mouse events of its own for the same motion. A press of a real mouse means the
    // pen has gone, even if its driver never said so.
    bool AcceptsMouse(const QMouseEvent& event);
    // The view lost the pointer: a pen stroke under way is over.
    void CaptureLost() { m_penDown = false; }
    bool IsPenDown() const { return m_penDown; }

    // Set by the view's owner: selects a brush by its selector id, and tells the one selected.
    std::function<void(int id)> selectBrush;
    std::function<int()> selectedBrush;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HandleTablet(QTabletEvent& event);
    TabletPacket MakePacket(const QTabletEvent& event, unsigned cursor) const;
    void Enter(unsigned cursor);
    void Leave();
    void OnProximity(bool entered);

    QWidget* m_viewport;
    PacketQueue& m_packets;
    PenHandlers& m_handlers;
    PacketQueue::Buffer m_buffer{};
    // The tip went down on the viewport and has not come up.
    bool m_penDown = false;
    unsigned m_cursor = kPenCursor;
    // The selector id of the brush in use before the eraser end came near; 0 for none.
    int brushBeforeEraser = 0;
};

}  // namespace tv
