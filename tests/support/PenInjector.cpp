/*
 * Feeds made-up tablet and mouse input into Qt's window-system queue. PlugIn creates and registers
 * the two stylus devices and must come before any pen event; Unplug destroys them. Pen positions
 * go through Send, which converts them to native pixels and queues the event. Its callers then
 * flush the queue, so the event is delivered before they return, except PostMove, which leaves it
 * waiting.
 */
#include "support/PenInjector.h"

#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>
#include <QApplication>
#include <QPointingDevice>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace tv {

namespace {

std::unique_ptr<QPointingDevice> g_pen;
std::unique_ptr<QPointingDevice> g_eraser;
// Shared by pen and mouse events and raised with each one, so that their timestamps keep their
// order.
ulong g_time = 1;

std::unique_ptr<QPointingDevice> MakeEnd(const char* name, qint64 systemId,
                                         QPointingDevice::PointerType type) {
    return std::make_unique<QPointingDevice>(
        name, systemId, QInputDevice::DeviceType::Stylus, type,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure |
            QInputDevice::Capability::Hover,
        1, 3, QString(), QPointingDeviceUniqueId::fromNumericId(1));
}

}  // namespace

void PenInjector::PlugIn() {
    // The offscreen platform makes no mouse events of untaken tablet events; a desktop's does.
    QWindowSystemInterfacePrivate::TabletEvent::setPlatformSynthesizesMouse(false);
    // A second call keeps the registered devices; after Unplug a call makes new ones.
    if (g_pen == nullptr) {
        g_pen = MakeEnd("test pen", 1001, QPointingDevice::PointerType::Pen);
        g_eraser = MakeEnd("test pen eraser", 1002, QPointingDevice::PointerType::Eraser);
        QWindowSystemInterface::registerInputDevice(g_pen.get());
        QWindowSystemInterface::registerInputDevice(g_eraser.get());
    }
}

// These pointers own the devices, and a QInputDevice takes itself off Qt's list when destroyed.
// Device returns null from here until the next PlugIn.
void PenInjector::Unplug() {
    g_pen.reset();
    g_eraser.reset();
}

const QPointingDevice* PenInjector::Device(End end) {
    return end == End::Eraser ? g_eraser.get() : g_pen.get();
}

// Qt's platform side works in device pixels. For a widget at (10, 20) in its window, point (5, 5)
// at ratio 2 gives (15, 25) * 2 = (30, 50).
QPointF PenInjector::Native(QPointF point) const {
    const QWidget* window = m_target->window();
    return QPointF(m_target->mapTo(window, point)) * window->devicePixelRatioF();
}

// Adds the window's origin on the screen, scaled alike: a window at (100, 50) with ratio 2 adds
// (200, 100), so (30, 50) becomes (230, 150).
QPointF PenInjector::NativeGlobal(QPointF point) const {
    const QWidget* window = m_target->window();
    return Native(point) + QPointF(window->mapToGlobal(QPoint())) * window->devicePixelRatioF();
}

// The target's top-level window must already have its native window, as windowHandle() is null
// before that; the same holds for the other events.
void PenInjector::Proximity(End end, bool entering) {
    QWindowSystemInterface::handleTabletEnterLeaveProximityEvent(m_target->window()->windowHandle(),
                                                                 g_time++, Device(end), entering);
    QWindowSystemInterface::flushWindowSystemEvents();
}

void PenInjector::Send(End end, QPointF point, int buttons, double pressure) {
    QWindowSystemInterface::handleTabletEvent(m_target->window()->windowHandle(), g_time++,
                                              Device(end), Native(point), NativeGlobal(point),
                                              Qt::MouseButtons(buttons), pressure, 0, 0, 0, 0, 0);
}

void PenInjector::Press(End end, QPointF point, double pressure) {
    Send(end, point, Qt::LeftButton, pressure);
    QWindowSystemInterface::flushWindowSystemEvents();
}

// The platform call carries no event type: Qt tells a press from a move by whether the buttons
// changed since the last event. The same call with the button still held is therefore a move.
void PenInjector::Move(End end, QPointF point, double pressure) { Press(end, point, pressure); }

void PenInjector::Hover(End end, QPointF point) {
    Send(end, point, Qt::NoButton, 0);
    QWindowSystemInterface::flushWindowSystemEvents();
}

// An event without buttons is a release only when the one before had the button down; otherwise it
// is a hover.
void PenInjector::Release(End end, QPointF point) { Hover(end, point); }

void PenInjector::PostMove(End end, QPointF point, double pressure) {
    Send(end, point, Qt::LeftButton, pressure);
}

void PenInjector::MouseClick(QPointF point) {
    QWindow* window = m_target->window()->windowHandle();
    QWindowSystemInterface::handleMouseEvent(window, g_time++, Native(point), NativeGlobal(point),
                                             Qt::LeftButton, Qt::LeftButton,
                                             QEvent::MouseButtonPress);
    // The first button argument is the state after the event, the second the button that changed,
    // so the left button is no longer held here but is still named.
    QWindowSystemInterface::handleMouseEvent(window, g_time++, Native(point), NativeGlobal(point),
                                             Qt::NoButton, Qt::LeftButton,
                                             QEvent::MouseButtonRelease);
    QWindowSystemInterface::flushWindowSystemEvents();
}

}  // namespace tv
