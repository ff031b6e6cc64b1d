#include "brushes/ui/ReleaseReportingSlider.h"

#include <QMouseEvent>

namespace tv {

ReleaseReportingSlider::ReleaseReportingSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setTickPosition(QSlider::NoTicks);
}

void ReleaseReportingSlider::mousePressEvent(QMouseEvent* event) {
    QSlider::mousePressEvent(event);
    // A press the slider ignores (the right button) goes on to the window beneath.
    if (event->isAccepted()) {
        m_mouseHeld = true;
    }
}

void ReleaseReportingSlider::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    if (m_mouseHeld && event->buttons() == Qt::NoButton) {
        m_mouseHeld = false;
        emit mouseReleased();
    }
}

}  // namespace tv
