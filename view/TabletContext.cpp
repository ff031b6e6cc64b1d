/*
 * Feeds the pen's tablet events to the packet queue and runs the pen handlers from them. An
 * application-wide filter receives the events: proximity goes to Enter and Leave, and events on
 * the viewport go to HandleTablet, which pushes a packet before it calls a handler, since the
 * handlers read the queue. m_penDown lasts from tip press to tip release; meanwhile tablet events
 * are consumed here and AcceptsMouse refuses mouse events. Enter also switches between the eraser
 * brush and the one used before.
 */
#include "view/TabletContext.h"

#include <QApplication>
#include <QInputDevice>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWidget>

#include <cmath>

#include "view/PenHandlers.h"

namespace tv {

namespace {

bool IsTabletDevice(const QInputDevice* device) {
    if (device == nullptr) {
        return false;
    }
    const QInputDevice::DeviceType type = device->type();
    return type == QInputDevice::DeviceType::Stylus || type == QInputDevice::DeviceType::Airbrush ||
           type == QInputDevice::DeviceType::Puck;
}

unsigned CursorOf(const QPointingDevice* device) {
    if (device == nullptr) {
        return TabletContext::kPenCursor;
    }
    switch (device->pointerType()) {
        case QPointingDevice::PointerType::Eraser:
            return TabletContext::kEraserCursor;
        case QPointingDevice::PointerType::Cursor:
            return TabletContext::kPuckCursor;
        default:
            return TabletContext::kPenCursor;
    }
}

bool IsEraserCursor(unsigned cursor) {
    return cursor == TabletContext::kEraserCursor || cursor == TabletContext::kSecondEraserCursor;
}

}  // namespace

TabletContext::TabletContext(QWidget* viewport, PacketQueue& packets, PenHandlers& handlers)
    : m_viewport(viewport), m_packets(packets), m_handlers(handlers) {
    // Proximity events go to the application object only, so the filter sits there; it sees the
    // viewport's tablet events too, before the viewport or the scroll area could take them.
    qApp->installEventFilter(this);
}

TabletContext::~TabletContext() { qApp->removeEventFilter(this); }

bool TabletContext::IsTabletKnown() {
    for (const QInputDevice* device : QInputDevice::devices()) {
        if (IsTabletDevice(device)) {
            return true;
        }
    }
    return false;
}

// Only a press from a device that is not a stylus, airbrush or puck, made while the pen is
// believed near, counts as the pen having left. The answer is taken after that, so a mouse press
// that ends a lost stroke is itself accepted.
bool TabletContext::AcceptsMouse(const QMouseEvent& event) {
    if (event.type() == QEvent::MouseButtonPress && !IsTabletDevice(event.pointingDevice()) &&
        !m_packets.IsPenAway()) {
        if (m_penDown) {
            // The tip's release never reached the view; its stroke ends here.
            m_penDown = false;
            m_handlers.EndCapture();
        }
        Leave();
    }
    return !m_penDown;
}

bool TabletContext::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::TabletEnterProximity:
            if (watched == qApp) {
                Enter(CursorOf(static_cast<QTabletEvent*>(event)->pointingDevice()));
            }
            break;
        case QEvent::TabletLeaveProximity:
            if (watched == qApp) {
                Leave();
            }
            break;
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            // The filter sees events for other objects too, such as the window that gets a tablet
            // event before the widget; testing the receiver keeps one report from being queued
            // twice.
            if (watched == m_viewport) {
                return HandleTablet(*static_cast<QTabletEvent*>(event));
            }
            break;
        default:
            break;
    }
    return false;
}

TabletPacket TabletContext::MakePacket(const QTabletEvent& event, unsigned cursor) const {
    const double ratio = m_viewport->devicePixelRatioF();
    TabletPacket packet;
    packet.cursor = cursor;
    packet.buttons = static_cast<unsigned>(event.buttons().toInt());
    // Positions are scaled to device pixels: at ratio 1.5, x 10.5 gives 15.75 and so pixel 15.
    // Floor sends -0.5 to -1, where a plain cast would put it on pixel 0.
    packet.point = WindowPoint{static_cast<int>(std::floor(event.position().x() * ratio)),
                               static_cast<int>(std::floor(event.position().y() * ratio))};
    // Half pressure, 0.5, gives 32767.5 and is rounded to 32768.
    packet.pressure = static_cast<unsigned>(std::lround(event.pressure() * kPressureScale));
    // Some devices report no pressure while the tip touches; the stroke would skip every such
    // packet, so a touching tip has at least the least pressure.
    if ((event.buttons() & Qt::LeftButton) != 0 && packet.pressure == 0) {
        packet.pressure = 1;
    }
    return packet;
}

bool TabletContext::HandleTablet(QTabletEvent& event) {
    const unsigned cursor = CursorOf(event.pointingDevice());
    // Enter must run before this event's packet is pushed: its OnProximity reads the queue, and
    // the packet is meant for the handler called below.
    if (m_packets.IsPenAway() || cursor != m_cursor) {
        Enter(cursor);
    }
    const TabletPacket packet = MakePacket(event, cursor);
    m_packets.Push(packet);
    const bool tipPress = event.type() == QEvent::TabletPress && event.button() == Qt::LeftButton;
    const bool tipRelease =
        event.type() == QEvent::TabletRelease && event.button() == Qt::LeftButton;
    if (tipPress) {
        m_penDown = true;
        event.accept();
        m_handlers.PressAt(packet.point);
        return true;
    }
    if (!m_penDown) {
        // Hovering and the barrel buttons: Qt makes mouse events of them, which set the quick
        // menu's place and open it.
        return false;
    }
    // With the tip down, a barrel button's press or release is consumed as well but calls no
    // handler.
    event.accept();
    if (tipRelease) {
        m_penDown = false;
        m_handlers.ReleaseAt(packet.point);
    } else if (event.type() == QEvent::TabletMove) {
        StrokeCapture::MoveButtons buttons;
        buttons.left = (event.buttons() & Qt::LeftButton) != 0;
        // With a barrel button or modifier key held too, left stays true and leftOnly is false, so
        // a stroke goes on while a move or zoom drag pauses.
        buttons.leftOnly = event.buttons() == Qt::LeftButton && event.modifiers() == Qt::NoModifier;
        m_handlers.MoveAt(packet.point, buttons);
    }
    return true;
}

void TabletContext::Enter(unsigned cursor) {
    m_cursor = cursor;
    // This packet only carries the cursor index to OnProximity; its zero pressure marks it as
    // hovering, so it cannot become a stroke sample.
    m_packets.Push(TabletPacket{cursor, 0, WindowPoint{}, 0});
    m_packets.SetPenAway(false);
    OnProximity(true);
}

// The brush is not touched here: after the eraser end leaves, its brush stays selected until
// another end comes near.
void TabletContext::Leave() {
    m_packets.SetPenAway(true);
    OnProximity(false);
}

void TabletContext::OnProximity(bool entered) {
    if (!entered) {
        return;
    }
    const int count = m_packets.Read(m_buffer);
    if (count == 0) {
        return;
    }
    const unsigned cursor = m_buffer[static_cast<std::size_t>(count - 1)].cursor;
    if (IsEraserCursor(cursor)) {
        const int selected = selectedBrush ? selectedBrush() : 0;
        // If brush 7 is in use, the eraser end stores 7; a repeated entry finds the eraser brush
        // selected and keeps the 7, which the tip then restores. An eraser brush chosen by hand
        // stores nothing, so the tip leaves it selected.
        if (selected != kEraserBrushId) {
            brushBeforeEraser = selected;
        }
        if (selectBrush) {
            selectBrush(kEraserBrushId);
        }
    } else if (brushBeforeEraser != 0) {
        if (selectBrush) {
            selectBrush(brushBeforeEraser);
        }
        brushBeforeEraser = 0;
    }
}

}  // namespace tv
