#include "resources/art/GuideArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <string_view>

#include "resources/art/ArtTools.h"
#include "resources/art/HandLettering.h"

namespace tv {

namespace {

const QColor kPaper(251, 250, 246);
const QColor kInk(31, 42, 77);
const QColor kMutedInk(74, 85, 118);
const QColor kAccent(200, 70, 44);

// Text centred on a point, the point halfway up a capital.
void WriteCentred(QPainter& painter, QPointF centre, std::string_view text, double capHeight,
                  const QColor& ink) {
    const double width = HandLettering::Width(text, capHeight);
    HandLettering::Write(painter, QPointF(centre.x() - width / 2.0, centre.y() + capHeight / 2.0),
                         text, capHeight, ink);
}

// A numbered disc that ties a part of the pen to its line of the legend.
void PaintBadge(QPainter& painter, QPointF centre, std::string_view number) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kAccent.darker(130), 0.8));
    painter.setBrush(kAccent);
    painter.drawEllipse(centre, 7.0, 7.0);
    painter.restore();
    WriteCentred(painter, centre + QPointF(0.4, 0.0), number, 8.0, Qt::white);
}

// A key of the keyboard as a rounded cap standing a little above its base.
void PaintKey(QPainter& painter, const QRectF& box, std::string_view label) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(176, 184, 200));
    painter.drawRoundedRect(box.translated(0.0, 2.0), 3.5, 3.5);
    QLinearGradient face(box.topLeft(), box.bottomLeft());
    face.setColorAt(0.0, Qt::white);
    face.setColorAt(1.0, QColor(232, 236, 243));
    painter.setPen(QPen(QColor(130, 140, 162), 0.9));
    painter.setBrush(face);
    painter.drawRoundedRect(box, 3.5, 3.5);
    painter.restore();
    WriteCentred(painter, box.center() + QPointF(0.5, 0.0), label, 8.0, kInk);
}

// One keyboard hint: Ctrl, the letter key, and what the pair does.
void PaintKeyHint(QPainter& painter, double top, std::string_view key, std::string_view action) {
    const double left = 251.0;
    PaintKey(painter, QRectF(left, top, 30.0, 19.0), "Ctrl");
    WriteCentred(painter, QPointF(left + 38.0, top + 9.5), "+", 8.0, kMutedInk);
    PaintKey(painter, QRectF(left + 46.0, top, 19.0, 19.0), key);
    HandLettering::Write(painter, QPointF(left + 74.0, top + 14.5), action, 11.0, kAccent);
}

// One line of the pen legend: the badge, what the button does and which buttons do it.
void PaintPenHint(QPainter& painter, double top, std::string_view number, std::string_view action,
                  std::string_view buttons) {
    PaintBadge(painter, QPointF(22.0, top), number);
    HandLettering::Write(painter, QPointF(36.0, top + 5.5), action, 11.0, kAccent);
    HandLettering::Write(painter, QPointF(36.0, top + 20.0), buttons, 7.6, kMutedInk);
}

}  // namespace

QImage GuideArt::QuickStartPicture() {
    QImage image(406, 186, QImage::Format_RGB32);
    image.fill(kPaper);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // The line the pen has just drawn, thick where it pressed hardest, ending at the tip.
    const QPointF tip(34.0, 64.0);
    QPainterPath inkLine(QPointF(196.0, 92.0));
    inkLine.cubicTo(QPointF(160.0, 70.0), QPointF(132.0, 98.0), QPointF(100.0, 90.0));
    inkLine.cubicTo(QPointF(70.0, 82.0), QPointF(52.0, 92.0), tip);
    ArtTools::PaintTaperedStroke(
        painter, inkLine, [](double t) { return 0.6 + 3.0 * ArtTools::Swell(t, 0.7); },
        QColor(46, 84, 160));

    const QPointF switchTop = ArtTools::PaintStylus(painter, tip, -11.0, 196.0);

    // Where each numbered part is.
    painter.setPen(QPen(kAccent, 1.0, Qt::DotLine));
    const QPointF switchBadge(switchTop.x() - 4.0, 18.0);
    painter.drawLine(switchBadge + QPointF(0.0, 7.0), switchTop + QPointF(0.0, -2.0));
    const QPointF tipBadge(tip.x() - 14.0, tip.y() + 16.0);
    painter.drawLine(tipBadge + QPointF(4.0, -5.0), tip + QPointF(-1.5, 1.5));
    PaintBadge(painter, switchBadge, "2");
    PaintBadge(painter, tipBadge, "1");

    // The legend under the pen and the keys on the right, parted by a faint rule.
    PaintPenHint(painter, 118.0, "1", "draw or select", "pen button 1 or left mouse button");
    PaintPenHint(painter, 154.0, "2", "menu or cancel", "pen button 2 or right mouse button");
    painter.setPen(QPen(QColor(200, 204, 214), 1.0, Qt::DashLine));
    painter.drawLine(QPointF(243.5, 14.0), QPointF(243.5, 172.0));
    PaintKeyHint(painter, 22.0, "Q", "move");
    PaintKeyHint(painter, 62.0, "W", "zoom");
    PaintKeyHint(painter, 102.0, "E", "reposition");
    PaintKeyHint(painter, 142.0, "A", "menu");
    painter.end();
    return image;
}

QImage GuideArt::BrushGuidePicture() {
    QImage image(150, 95, QImage::Format_RGB32);
    image.fill(kPaper);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // A wash of soft round dabs, a flat calligraphic stroke and a fine pencil line: three brushes
    // made from one another.
    QPainterPath wash(QPointF(12.0, 30.0));
    wash.cubicTo(QPointF(40.0, 8.0), QPointF(70.0, 40.0), QPointF(100.0, 22.0));
    wash.cubicTo(QPointF(114.0, 14.0), QPointF(126.0, 16.0), QPointF(138.0, 24.0));
    ArtTools::PaintSoftStroke(
        painter, wash, [](double t) { return 6.0 + 12.0 * ArtTools::Swell(t, 0.35); },
        QColor(62, 118, 196, 22), 1.0);

    QPainterPath flat(QPointF(16.0, 62.0));
    flat.cubicTo(QPointF(34.0, 40.0), QPointF(52.0, 78.0), QPointF(74.0, 56.0));
    flat.cubicTo(QPointF(88.0, 42.0), QPointF(98.0, 50.0), QPointF(104.0, 58.0));
    ArtTools::PaintFlatStroke(
        painter, flat, [](double t) { return 2.0 + 9.0 * ArtTools::Swell(t, 0.4); },
        QColor(200, 70, 44), -35.0, 0.35);

    QPainterPath pencil(QPointF(14.0, 84.0));
    pencil.cubicTo(QPointF(30.0, 74.0), QPointF(44.0, 90.0), QPointF(60.0, 82.0));
    pencil.cubicTo(QPointF(74.0, 75.0), QPointF(84.0, 88.0), QPointF(98.0, 80.0));
    ArtTools::PaintTaperedStroke(
        painter, pencil, [](double t) { return 0.5 + 1.1 * ArtTools::Swell(t, 0.5); },
        QColor(70, 74, 84));

    ArtTools::PaintStylus(painter, QPointF(104.0, 58.0), -58.0, 64.0);
    painter.end();
    return image;
}

}  // namespace tv
