/*
 * Draws benchmark dabs as antialiased ellipses through one QPainter that stays open on the image.
 */
#include "QPainterTarget.h"

#include <QColor>
#include <QRectF>

namespace tv {

QPainterTarget::QPainterTarget(int width, int height)
    : m_image(width, height, QImage::Format_ARGB32_Premultiplied) {
    m_image.fill(0);
    if (m_painter.begin(&m_image)) {
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setPen(Qt::NoPen);
    }
}

void QPainterTarget::UseColor(Color color) {
    // The brush is left alone while the colour repeats; m_hasColor makes the first call set one
    // even for colour 0, the value m_color starts with.
    if (m_hasColor && color == m_color) {
        return;
    }
    m_painter.setBrush(QColor(RedOf(color), GreenOf(color), BlueOf(color), AlphaOf(color)));
    m_color = color;
    m_hasColor = true;
}

void QPainterTarget::Fill(const DabSpec& dab) {
    UseColor(dab.color);
    m_painter.drawEllipse(
        QRectF(dab.x - dab.width / 2, dab.y - dab.height / 2, dab.width, dab.height));
}

void QPainterTarget::Clear() {
    m_painter.save();
    // Source mode overwrites the pixels; in the default mode a transparent fill would change
    // nothing.
    m_painter.setCompositionMode(QPainter::CompositionMode_Source);
    m_painter.fillRect(m_image.rect(), Qt::transparent);
    m_painter.restore();
}

double QPainterTarget::AlphaAt(int x, int y) const { return qAlpha(m_image.pixel(x, y)); }

}  // namespace tv
