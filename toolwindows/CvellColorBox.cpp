/*
 * Fills the whole widget with one stored ARGB colour and turns a right press into hiding the
 * top-level window around it.
 */
#include "toolwindows/CvellColorBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace tv {

CvellColorBox::CvellColorBox(QWidget* palette) : QWidget(palette) {}

void CvellColorBox::SetColor(std::uint32_t color) {
    m_color = color;
    update();
}

void CvellColorBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Source mode writes the colour with its own alpha instead of blending it over what was
    // painted before.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), QColor::fromRgba(m_color));
}

void CvellColorBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        window()->hide();
        return;
    }
    QWidget::mousePressEvent(event);
}

}  // namespace tv
