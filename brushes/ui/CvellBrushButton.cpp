/*
 * Paints a brush button as one fixed-size picture and turns a left press into a call of the
 * handler with the button's id. The picture follows from the brush's kind and from whether the
 * button is chosen. A press does not change the picture here; the owner does that through
 * ShowImage.
 */
#include "brushes/ui/CvellBrushButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QString>

#include <iterator>
#include <utility>

#include "brushes/core/CvellBrush.h"
#include "resources/ResourceIds.h"
#include "resources/ResourcePaths.h"

namespace tv {

namespace {

constexpr QSize kImageSize(30, 25);

BrushButtonImages ImagesForKind(int kind) {
    // A kind that is negative or past the end of the table gets the fallback pictures instead of
    // an out-of-range read.
    if (kind >= 0 && kind < static_cast<int>(std::size(kBrushKindImages))) {
        return kBrushKindImages[kind];
    }
    return kUnknownBrushKindImages;
}

}  // namespace

CvellBrushButton::CvellBrushButton(int id, const CvellBrush& brush, PressHandler onPress,
                                   QWidget* parent)
    : QAbstractButton(parent), m_id(id), m_brush(brush), m_onPress(std::move(onPress)) {
    setFocusPolicy(Qt::NoFocus);
    ShowImage(false);
    resize(kImageSize);
}

void CvellBrushButton::ShowImage(bool selected) {
    // The kind is read again on each call, so after a record's kind changes, the next ShowImage
    // brings the matching picture.
    const BrushButtonImages images = ImagesForKind(m_brush.GetKind());
    m_imageId = selected ? images.selected : images.normal;
    m_image = QPixmap(QString::fromStdString(BitmapResourcePath(m_imageId)));
    update();
}

QSize CvellBrushButton::sizeHint() const { return kImageSize; }

void CvellBrushButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_image);
}

void CvellBrushButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // The base class ignores other buttons, so a right press goes on to the parent window.
        QAbstractButton::mousePressEvent(event);
        return;
    }
    event->accept();
    if (!m_empty) {
        m_onPress(m_id);
    }
}

}  // namespace tv
