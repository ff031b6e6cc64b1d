/*
 * Shows a bitmap resource in a label that is fixed to the picture's size plus its border.
 */
#include "app/BitmapLabel.h"

#include <QPixmap>
#include <QString>

#include "resources/ResourcePaths.h"

namespace tv {

BitmapLabel::BitmapLabel(int bitmapId, QWidget* parent) : QLabel(parent) {
    setObjectName(QString("bitmap%1").arg(bitmapId));
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    setLineWidth(1);
    const QPixmap picture(QString::fromStdString(BitmapResourcePath(bitmapId)));
    setPixmap(picture);
    // The frame takes room on both sides: a border 2 wide makes a 100 by 50 picture a 104 by 54
    // label.
    setFixedSize(picture.size() + QSize(2 * frameWidth(), 2 * frameWidth()));
}

}  // namespace tv
