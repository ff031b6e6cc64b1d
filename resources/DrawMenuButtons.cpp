/*
 * Draws toolbar button pictures and mouse cursors with QPainter and saves them as numbered PNG
 * files in a folder. SaveButtons walks a table that pairs two file numbers with a pictogram
 * function and a colour; DrawButton paints the face, then calls the pictogram with the ink for
 * that state. Cursors go through DrawCursor, which runs a shape function twice with different
 * pens. The pictograms share one painter state, so they depend on the brush and transform they are
 * handed. The first failed save ends the whole run with false.
 */
#include "resources/DrawMenuButtons.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <cmath>
#include <functional>

namespace {

constexpr int kButtonSize = 35;

// A pictogram is drawn in a 35 x 35 frame with the ink it is given; the pressed picture gets the
// button's own colour, the normal one a dark grey.
using Pictogram = std::function<void(QPainter&, const QColor& ink)>;

// Round caps and joins make strokes end half a pen width beyond their end points, which the
// pictograms' coordinates have to leave room for.
QPen InkPen(const QColor& ink, double width = 2.0) {
    return QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Filled white so that it hides the button face. The brush is cleared afterwards because callers
// go on to draw outlines that must stay unfilled.
void Sheet(QPainter& painter, const QColor& ink, const QRectF& sheet) {
    painter.setPen(InkPen(ink, 1.6));
    painter.setBrush(Qt::white);
    painter.drawRect(sheet);
    painter.setBrush(Qt::NoBrush);
}

// The shaft runs between the two points and the head reaches 2 beyond "to". The points must
// differ, since their distance is a divisor.
void Arrow(QPainter& painter, const QColor& ink, QPointF from, QPointF to) {
    painter.setPen(InkPen(ink, 2.4));
    painter.drawLine(from, to);
    // For (17.5, 3) to (17.5, 20) the direction is (0, 1) and the side (-1, 0), so the head has
    // its tip at (17.5, 22) and its base at y 15, from x 13.5 to 21.5.
    const QPointF direction = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF side(-direction.y(), direction.x());
    painter.setBrush(ink);
    painter.drawPolygon(QPolygonF{to + direction * 2, to - direction * 5 + side * 4,
                                  to - direction * 5 - side * 4});
    painter.setBrush(Qt::NoBrush);
}

void TwoSheets(QPainter& painter, const QColor& ink) {
    // The lower right sheet is drawn first, so the white fill of the upper left one covers the
    // part where they overlap.
    for (const double shift : {4.0, -4.0}) {
        QPolygonF sheet{{8 + shift, 14 + shift},
                        {22 + shift, 14 + shift},
                        {27 + shift, 21 + shift},
                        {13 + shift, 21 + shift}};
        painter.setPen(InkPen(ink, 1.6));
        painter.setBrush(Qt::white);
        painter.drawPolygon(sheet);
    }
}

// The tube is drawn before any brush is set and so stays an outline, while the handle and the
// curved tip are filled with ink.
void BrushInTube(QPainter& painter, const QColor& ink) {
    painter.setPen(InkPen(ink, 1.6));
    painter.drawRoundedRect(QRectF(10, 16, 15, 12), 2, 2);
    painter.setBrush(ink);
    painter.drawRect(QRectF(16, 7, 3, 9));
    QPainterPath tip;
    tip.moveTo(15, 7);
    tip.quadTo(17.5, 1, 20, 7);
    painter.drawPath(tip);
    painter.setBrush(Qt::NoBrush);
}

void ThreeSliders(QPainter& painter, const QColor& ink) {
    const double knobs[] = {12, 22, 16};
    for (int row = 0; row < 3; ++row) {
        // The rows lie at y 10, 17.5 and 25; each knob is a 4 x 6 block centred on its line at the
        // x given in the table.
        const double y = 10 + 7.5 * row;
        painter.setPen(InkPen(ink, 1.4));
        painter.drawLine(QPointF(7, y), QPointF(28, y));
        painter.setBrush(ink);
        painter.drawRect(QRectF(knobs[row] - 2, y - 3, 4, 6));
        painter.setBrush(Qt::NoBrush);
    }
}

void ThreeCircles(QPainter& painter, const QColor& ink) {
    // The ink doubles as the sign of the state: this grey is the one DrawButton passes for a
    // normal button. The two values must change together, or the normal picture would turn
    // coloured.
    const bool coloured = ink != QColor(70, 70, 70);
    // Alpha 170 lets the circles show through one another where they overlap.
    const QColor fills[] = {QColor(230, 60, 60, 170), QColor(60, 180, 80, 170),
                            QColor(60, 90, 230, 170)};
    const QPointF centres[] = {{14, 13}, {21, 13}, {17.5, 20}};
    for (int k = 0; k < 3; ++k) {
        painter.setPen(InkPen(coloured ? fills[k].darker(130) : ink, 1.4));
        painter.setBrush(coloured ? fills[k] : QColor(200, 200, 200, 120));
        painter.drawEllipse(centres[k], 6.5, 6.5);
    }
    painter.setBrush(Qt::NoBrush);
}

void Eyedropper(QPainter& painter, const QColor& ink) {
    painter.save();
    // Moving to the centre before rotating makes the tool turn about the middle of the frame. It
    // is drawn upright, and the 45 degree clockwise turn brings the bulb from (0, -13) to the
    // upper right and the tip to the lower left.
    painter.translate(17.5, 17.5);
    painter.rotate(45);
    painter.setPen(InkPen(ink, 1.6));
    painter.setBrush(ink);
    painter.drawRoundedRect(QRectF(-3.5, -13, 7, 6), 2, 2);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(-2, -7, 4, 13));
    painter.drawLine(QPointF(0, 6), QPointF(0, 11));
    painter.restore();
    painter.setBrush(Qt::NoBrush);
}

void OpenHand(QPainter& painter, const QColor& ink) {
    painter.setPen(InkPen(ink, 1.4));
    painter.setBrush(Qt::white);
    const double fingerTops[] = {10, 7, 8, 11};
    for (int k = 0; k < 4; ++k) {
        // Four fingers 4 wide fill x 10 to 26, exactly the palm's width. Their lower ends lie
        // between y 21 and 25, where the palm, drawn next from y 17 to 28, covers them.
        painter.drawRoundedRect(QRectF(10 + 4 * k, fingerTops[k], 4, 14), 2, 2);
    }
    painter.drawRoundedRect(QRectF(10, 17, 16, 11), 4, 4);
    painter.save();
    // The thumb turns about (10, 22) on the palm's left edge; minus 40 degrees leans it outwards
    // to the upper left.
    painter.translate(10, 22);
    painter.rotate(-40);
    painter.drawRoundedRect(QRectF(-2, -9, 4, 10), 2, 2);
    painter.restore();
    painter.setBrush(Qt::NoBrush);
}

void Magnifier(QPainter& painter, const QColor& ink) {
    painter.setPen(InkPen(ink, 2.2));
    // Partly transparent, so the button face shimmers through the lens.
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawEllipse(QPointF(15, 15), 7, 7);
    painter.setPen(InkPen(ink, 4.0));
    // The handle starts about 7.8 from the lens centre, just past the radius of 7; the thick round
    // cap closes the gap to the rim.
    painter.drawLine(QPointF(20.5, 20.5), QPointF(27, 27));
    painter.setBrush(Qt::NoBrush);
}

void ScreenWithCross(QPainter& painter, const QColor& ink) {
    painter.setPen(InkPen(ink, 1.8));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(7, 8, 21, 15));
    // The foot and post stand below the screen's lower edge at y 23, and the cross goes on last so
    // that the white fill does not hide it.
    painter.drawLine(QPointF(14, 27), QPointF(21, 27));
    painter.drawLine(QPointF(17.5, 23), QPointF(17.5, 27));
    painter.drawLine(QPointF(12, 11), QPointF(23, 20));
    painter.drawLine(QPointF(23, 11), QPointF(12, 20));
    painter.setBrush(Qt::NoBrush);
}

// The tip is the origin of the turned frame, so callers place the pencil by the point it writes
// at. The body runs from 4 to 17 along the axis and, after the turn by minus 45 degrees, points to
// the upper right.
void Pencil(QPainter& painter, const QColor& ink, QPointF tip) {
    painter.save();
    painter.translate(tip);
    painter.rotate(-45);
    painter.setPen(InkPen(ink, 1.2));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(4, -2.5, 13, 5));
    painter.setBrush(ink);
    painter.drawPolygon(QPolygonF{{0, 0}, {4, -2.5}, {4, 2.5}});
    painter.restore();
    painter.setBrush(Qt::NoBrush);
}

void PencilOverSheet(QPainter& painter, const QColor& ink) {
    // The sheet has to come first: the pencil's white body covers its outline and sticks out past
    // its right edge.
    Sheet(painter, ink, QRectF(8, 7, 15, 20));
    Pencil(painter, ink, QPointF(15, 24));
}

void SheetWithStar(QPainter& painter, const QColor& ink) {
    Sheet(painter, ink, QRectF(9, 8, 15, 20));
    QPolygonF star;
    for (int k = 0; k < 10; ++k) {
        // Even corners lie on the outer radius and odd ones on the inner, 36 degrees apart.
        // Starting at minus 90 degrees puts the first at the top, (24, 3), because y grows
        // downwards.
        const double radius = k % 2 == 0 ? 7.0 : 3.0;
        const double angle = -M_PI / 2 + k * M_PI / 5;
        star << QPointF(24 + radius * std::cos(angle), 10 + radius * std::sin(angle));
    }
    painter.setPen(InkPen(ink, 1.0));
    painter.setBrush(ink);
    painter.drawPolygon(star);
    painter.setBrush(Qt::NoBrush);
}

void ArrowIntoSheet(QPainter& painter, const QColor& ink) {
    Sheet(painter, ink, QRectF(9, 14, 17, 14));
    // The whole head, y 15 to 22, lies inside the sheet, whose top edge is at y 14.
    Arrow(painter, ink, QPointF(17.5, 3), QPointF(17.5, 20));
}

void FigureAndArrowIntoSheet(QPainter& painter, const QColor& ink) {
    Sheet(painter, ink, QRectF(13, 15, 15, 13));
    Arrow(painter, ink, QPointF(20.5, 4), QPointF(20.5, 20));
    painter.setPen(InkPen(ink, 1.6));
    // The figure's head stays hollow because Arrow has cleared the brush.
    painter.drawEllipse(QPointF(7.5, 12), 2.5, 2.5);
    painter.drawLine(QPointF(7.5, 15), QPointF(7.5, 22));
    painter.drawLine(QPointF(4, 18), QPointF(11, 18));
    painter.drawLine(QPointF(7.5, 22), QPointF(4.5, 28));
    painter.drawLine(QPointF(7.5, 22), QPointF(10.5, 28));
}

void ArrowOutOfSheet(QPainter& painter, const QColor& ink) {
    Sheet(painter, ink, QRectF(9, 14, 17, 14));
    // The head spans y 3 to 10 and so clears the sheet's top edge at y 14, while the shaft begins
    // inside the sheet.
    Arrow(painter, ink, QPointF(17.5, 22), QPointF(17.5, 5));
}

// Points down with its corner at (17.5, 22), or else right with its corner at (23, 17.5). A
// polyline is not closed or filled, so the brush does not matter.
void Chevron(QPainter& painter, const QColor& ink, bool down) {
    painter.setPen(InkPen(ink, 3.5));
    if (down) {
        painter.drawPolyline(QPolygonF{{9, 12}, {17.5, 22}, {26, 12}});
    } else {
        painter.drawPolyline(QPolygonF{{13, 9}, {23, 17.5}, {13, 26}});
    }
}

void TurningArrow(QPainter& painter, const QColor& ink, bool left) {
    painter.save();
    if (!left) {
        // Shift and flip together map x to 35 - x, so the head's tip moves from 7 to 28 and one
        // set of coordinates serves both directions.
        painter.translate(kButtonSize, 0);
        painter.scale(-1, 1);
    }
    QPainterPath curve;
    curve.moveTo(25, 26);
    curve.cubicTo(29, 14, 20, 9, 12, 12);
    painter.setPen(InkPen(ink, 2.6));
    // Needs an empty brush: drawPath would otherwise fill the area between the curve and its
    // chord.
    painter.drawPath(curve);
    painter.setBrush(ink);
    painter.drawPolygon(QPolygonF{{7, 13}, {14, 7}, {15, 17}});
    painter.restore();
    painter.setBrush(Qt::NoBrush);
}

void BlankSheet(QPainter& painter, const QColor& ink) {
    Sheet(painter, ink, QRectF(10, 7, 15, 21));
}

// A rounded button: grey and raised when not pressed, tinted with the colour when pressed.
QImage DrawButton(const Pictogram& pictogram, bool pressed, const QColor& colour) {
    // The format has no alpha, so the corners outside the rounded face keep the grey filled in
    // next.
    QImage image(kButtonSize, kButtonSize, QImage::Format_RGB32);
    image.fill(QColor(212, 208, 200));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, kButtonSize);
    if (pressed) {
        face.setColorAt(0, colour.lighter(170));
        face.setColorAt(1, colour.lighter(125));
    } else {
        face.setColorAt(0, QColor(242, 242, 242));
        face.setColorAt(1, QColor(186, 186, 186));
    }
    painter.setPen(QPen(pressed ? colour.darker(150) : QColor(120, 120, 120), 1.0));
    painter.setBrush(face);
    // With a pen 1 wide, the half-pixel offset puts the straight edges on whole pixels, from 1 to
    // 2 at the left and top, which keeps them sharp under antialiasing.
    painter.drawRoundedRect(QRectF(1.5, 1.5, kButtonSize - 3, kButtonSize - 3), 6, 6);
    // Pictograms such as BrushInTube and TurningArrow begin with outlines and count on this; the
    // gradient would otherwise fill them.
    painter.setBrush(Qt::NoBrush);
    // Pressed, the picture sinks by a pixel, as a pushed button does.
    if (pressed) {
        painter.translate(1, 1);
    }
    // ThreeCircles compares its ink with this exact grey to recognise the normal state.
    pictogram(painter, pressed ? colour.darker(160) : QColor(70, 70, 70));
    painter.end();
    return image;
}

// The ids become the file names. They follow no fixed order, 212 pairing with 211 but 184 with
// 185, so each row states both. The colour has an effect just on the pressed picture.
struct MenuButtonPicture {
    int normalId;
    int pressedId;
    Pictogram pictogram;
    QColor colour;
};

// Returns at the first picture that cannot be saved and leaves the files written before it in
// place. The folder must already exist, as saving an image does not create it.
bool SaveButtons(const QString& dir) {
    const MenuButtonPicture buttons[] = {
        {212, 211, TwoSheets, QColor(70, 130, 210)},
        {184, 185, BrushInTube, QColor(200, 120, 40)},
        {187, 186, ThreeSliders, QColor(90, 150, 90)},
        {189, 188, ThreeCircles, QColor(190, 80, 160)},
        {191, 190, Eyedropper, QColor(60, 150, 170)},
        {193, 192, OpenHand, QColor(200, 150, 60)},
        {195, 194, Magnifier, QColor(80, 110, 200)},
        {197, 196, ScreenWithCross, QColor(160, 90, 60)},
        {199, 198, PencilOverSheet, QColor(110, 90, 190)},
        {200, 201, SheetWithStar, QColor(210, 170, 30)},
        {203, 202, ArrowIntoSheet, QColor(60, 140, 200)},
        {205, 204, FigureAndArrowIntoSheet, QColor(60, 160, 140)},
        {206, 207, ArrowOutOfSheet, QColor(200, 110, 60)},
        {214, 213, [](QPainter& p, const QColor& ink) { Chevron(p, ink, false); },
         QColor(90, 150, 90)},
        {216, 215, [](QPainter& p, const QColor& ink) { Chevron(p, ink, true); },
         QColor(90, 150, 90)},
        {218, 217, [](QPainter& p, const QColor& ink) { TurningArrow(p, ink, true); },
         QColor(70, 110, 200)},
        {220, 219, [](QPainter& p, const QColor& ink) { TurningArrow(p, ink, false); },
         QColor(70, 110, 200)},
        {222, 221, BlankSheet, QColor(200, 80, 80)},
    };
    const auto save = [&dir](const QImage& image, int id) {
        return image.save(dir + "/" + QString::number(id) + ".png", "PNG");
    };
    for (const MenuButtonPicture& button : buttons) {
        if (!save(DrawButton(button.pictogram, false, button.colour), button.normalId) ||
            !save(DrawButton(button.pictogram, true, button.colour), button.pressedId)) {
            return false;
        }
    }
    return true;
}

// Cursors are black with a white rim, so that they show on any colour.
QImage DrawCursor(const std::function<void(QPainter&)>& shape) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The shape is traced twice, first wide in white and then narrow in black, which leaves a rim
    // of (3.2 - 1.3) / 2 = 0.95 pixels on each side. A shape must therefore leave pen and brush
    // alone.
    shape(painter);
    painter.setPen(QPen(Qt::black, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    shape(painter);
    painter.end();
    return image;
}

// The eyedropper's tip sits at the hot spot (7, 21), the bulb at the upper right.
void EyedropperCursor(QPainter& painter) {
    painter.drawLine(QPointF(7, 21), QPointF(10, 18));
    painter.drawPolygon(QPolygonF{{10, 18}, {18, 10}, {21, 13}, {13, 21}});
    painter.drawEllipse(QPointF(22, 9), 3.5, 3.5);
}

// Four corner brackets from the hot spot (0, 0), around a cluster of circles.
void MoveCursor(QPainter& painter) {
    painter.drawPolyline(QPolygonF{{1, 7}, {1, 1}, {7, 1}});
    painter.drawPolyline(QPolygonF{{17, 1}, {23, 1}, {23, 7}});
    painter.drawPolyline(QPolygonF{{1, 17}, {1, 23}, {7, 23}});
    painter.drawPolyline(QPolygonF{{17, 23}, {23, 23}, {23, 17}});
    painter.drawEllipse(QPointF(9, 10), 2.5, 2.5);
    painter.drawEllipse(QPointF(15, 10), 2.5, 2.5);
    painter.drawEllipse(QPointF(12, 15), 2.5, 2.5);
}

// A magnifier with small bars at its sides, its corner at the hot spot (0, 0).
void ZoomCursor(QPainter& painter) {
    painter.drawEllipse(QPointF(11, 11), 6.5, 6.5);
    painter.drawLine(QPointF(16, 16), QPointF(23, 23));
    painter.drawLine(QPointF(1, 8), QPointF(1, 14));
    painter.drawLine(QPointF(21, 8), QPointF(21, 14));
    painter.drawLine(QPointF(1, 1), QPointF(3, 1));
}

// The file numbers are fixed here. The hot spots named above are not written with the images, so
// whoever builds the cursors has to supply them.
bool SaveCursors(const QString& dir) {
    return DrawCursor(EyedropperCursor).save(dir + "/182.png", "PNG") &&
           DrawCursor(MoveCursor).save(dir + "/226.png", "PNG") &&
           DrawCursor(ZoomCursor).save(dir + "/227.png", "PNG");
}

}  // namespace

// Cursors are attempted once all the buttons are saved; a false result can leave a partial set in
// the folder.
bool DrawMenuButtons(const QString& dir) { return SaveButtons(dir) && SaveCursors(dir); }
