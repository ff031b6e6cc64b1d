#pragma once

#include <QLabel>
#include <QPointer>

namespace tv {

// A tooltip that clicks pass through. The palettes show their tips after a few milliseconds, so a
// tip often lies over the neighbouring button when the pen moves on; Qt's own tip would take the
// click meant for that button and vanish with it.
class ToolTipWindow : public QLabel {
    Q_OBJECT

public:
    ToolTipWindow(const QString& text, QWidget* owner);

    // Shows the tip below and right of the screen point, as the desktop's tips sit.
    void ShowNear(QPoint screenPoint);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PassOn(QMouseEvent* event);

    // The widget beneath the tip that takes the press and its release.
    QPointer<QWidget> m_beneath;
};

}  // namespace tv
