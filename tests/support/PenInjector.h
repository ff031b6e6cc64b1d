#pragma once

#include <QPointF>

class QPointingDevice;
class QWidget;

namespace tv {

// Pen events sent through Qt's window-system interface, the way a tablet driver's events enter
// Qt, so that they take Qt's whole path: proximity to the application, the press's grab, and the
// mouse events Qt makes of the tablet events no widget takes. Positions are the target widget's
// logical coordinates.
class PenInjector {
public:
    enum class End { Tip, Eraser };

    explicit PenInjector(QWidget* target) : m_target(target) {}

    // The test tablet's two pen ends, listed by Qt as a connected tablet lists them. The Qt
    // tests' environment plugs them in at start.
    static void PlugIn();
    static void Unplug();
    static const QPointingDevice* Device(End end);

    void Proximity(End end, bool entering);
    void Press(End end, QPointF point, double pressure);
    void Move(End end, QPointF point, double pressure);
    void Hover(End end, QPointF point);
    void Release(End end, QPointF point);
    // Without waiting for Qt to deliver it, for measuring the queue under load.
    void PostMove(End end, QPointF point, double pressure);
    // A press and release of the mouse's left button, from the core pointer.
    void MouseClick(QPointF point);

private:
    void Send(End end, QPointF point, int buttons, double pressure);
    QPointF Native(QPointF point) const;
    QPointF NativeGlobal(QPointF point) const;

    QWidget* m_target;
};

}  // namespace tv
