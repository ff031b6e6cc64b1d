/*
 * Draws the small pictures of the layer window into fresh images, each with a painter of its own.
 * The buttons start from a shaded tile that covers the whole image, with a word or an eye painted
 * on top; the lettering goes on plain white. That first full coat is needed because a new QImage
 * holds undefined pixels. Words go through HandLettering, centred by its measured width.
 */
#include "resources/art/LayerWindowArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <string_view>

#include "resources/art/HandLettering.h"

namespace tv {

namespace {

constexpr int kSelectSide = 30;
constexpr int kEyeWidth = 30;
constexpr int kEyeHeight = 25;
constexpr int kLetteringWidth = 160;
constexpr int kLetteringHeight = 50;

const QColor kInk(31, 42, 77);

// A raised tile, lit from above; a pressed-in look for the state that is on.
void PaintTile(QPainter& painter, const QRect& box, bool lit) {
    QLinearGradient face(box.topLeft(), box.bottomLeft());
    face.setColorAt(0.0, lit ? QColor(255, 236, 160) : QColor(236, 238, 242));
    face.setColorAt(1.0, lit ? QColor(236, 176, 60) : QColor(188, 192, 202));
    painter.fillRect(box, face);
    painter.setPen(QPen(QColor(96, 100, 112), 1));
    // With a 1-pixel pen drawRect reaches one pixel beyond the width and height, so the box is
    // shrunk to keep the right and bottom edges inside the image.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
}

void WriteCentred(QPainter& painter, const QRectF& box, std::string_view text, double capHeight,
                  const QColor& ink) {
    const double width = HandLettering::Width(text, capHeight);
    // The baseline lies half a capital below the middle. "OFF" at height 9 is 21.42 wide, so in
    // the 30 x 30 box it starts at x = 4.29, y = 19.5.
    const QPointF baseline(box.center().x() - width / 2.0, box.center().y() + capHeight / 2.0);
    HandLettering::Write(painter, baseline, text, capHeight, ink);
}

// The outline of an eye: two arcs meeting at the corners.
QPainterPath EyeOutline(const QRectF& box) {
    QPainterPath outline;
    outline.moveTo(box.left(), box.center().y());
    // A quadratic curve reaches only halfway to its control point, which is why that point lies
    // outside the box. For the 22 x 11 eye at (4, 7) it is at y = 2.05, and the lid peaks at
    // 7.275, just inside the top.
    outline.quadTo(box.center().x(), box.top() - box.height() * 0.45, box.right(),
                   box.center().y());
    outline.quadTo(box.center().x(), box.bottom() + box.height() * 0.45, box.left(),
                   box.center().y());
    return outline;
}

void PaintOpenEye(QPainter& painter, const QRectF& box) {
    const QPainterPath outline = EyeOutline(box);
    painter.fillPath(outline, Qt::white);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(52, 110, 190));
    painter.drawEllipse(box.center(), box.height() * 0.42, box.height() * 0.42);
    painter.setBrush(kInk);
    painter.drawEllipse(box.center(), box.height() * 0.18, box.height() * 0.18);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The outline comes last so that the white and the iris do not cover its inner half.
    painter.drawPath(outline);
}

// The lid down, with its lashes.
void PaintClosedEye(QPainter& painter, const QRectF& box) {
    QPainterPath lid;
    lid.moveTo(box.left(), box.center().y());
    lid.quadTo(box.center().x(), box.bottom() + box.height() * 0.2, box.right(), box.center().y());
    painter.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(lid);
    // The lashes hang from points at these shares of the lid's length. They fan out by -1.5, 0 and
    // 1.5 across and drop 4 down.
    for (const double t : {0.25, 0.5, 0.75}) {
        const QPointF root = lid.pointAtPercent(t);
        painter.drawLine(root, root + QPointF((t - 0.5) * 6.0, 4.0));
    }
}

}  // namespace

QImage LayerWindowArt::SelectButton(bool on) {
    QImage image(kSelectSide, kSelectSide, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintTile(painter, image.rect(), on);
    WriteCentred(painter, QRectF(image.rect()), on ? "ON" : "OFF", 9.0,
                 on ? QColor(150, 30, 20) : QColor(90, 96, 110));
    painter.end();
    return image;
}

QImage LayerWindowArt::EyeButton(bool open) {
    QImage image(kEyeWidth, kEyeHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintTile(painter, image.rect(), false);
    // Switched on only after the tile, whose 1-pixel border would otherwise blur over two pixels.
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF eye(4.0, 7.0, kEyeWidth - 8.0, kEyeHeight - 14.0);
    if (open) {
        PaintOpenEye(painter, eye);
    } else {
        PaintClosedEye(painter, eye);
    }
    painter.end();
    return image;
}

QImage LayerWindowArt::NewLayerLettering() {
    QImage image(kLetteringWidth, kLetteringHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    WriteCentred(painter, QRectF(image.rect()), "New Layer", 16.0, QColor(20, 30, 90));
    // The painter must finish before the return, because it would otherwise still be active on the
    // image while the result is made.
    painter.end();
    return image;
}

}  // namespace tv
