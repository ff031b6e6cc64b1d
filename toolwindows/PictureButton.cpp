/*
 * Draws one of two pixmaps, chosen by isDown() at each paint; QAbstractButton supplies the press
 * tracking and the clicks.
 */
#include "toolwindows/PictureButton.h"

#include <QPainter>
#include <QString>

#include "resources/ResourcePaths.h"

namespace tv {

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void PictureButton::SetPictures(const QPixmap& normal, const QPixmap& pressed) {
    m_normal = normal;
    m_pressed = pressed;
    // Only the normal picture sets the size, so a larger pressed one would be cut off.
    resize(m_normal.size());
    update();
}

QPixmap PictureButton::Bitmap(int id) {
    return QPixmap(QString::fromStdString(BitmapResourcePath(id)));
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, isDown() ? m_pressed : m_normal);
}

}  // namespace tv
