// Draws the program's pictures into PNG files, which the build compiles in as Qt resources:
//   149.png  the default layer label, the word "Layer" in a slanted script hand with a shadow,
//            160 x 50, opaque;
//   130.png  the painting cursor, a thin cross with an open centre, 32 x 32, black with a white
//            rim so that it shows on any colour;
//   157.png to 169.png, 223.png and 224.png  the brush buttons, 30 x 25, one picture per brush
//            kind: the tool in grey on a dark gradient when not chosen, in colour on a light
//            ground when chosen, and a flat tile for a free slot.
//   184.png to 222.png  the buttons of the quick menu palette and the file/edit menu, 35 x 35,
//            and 182.png, 226.png, 227.png the cursors of the sampler, move and zoom modes
//            (DrawMenuButtons).
// The letters are pen strokes given as curves, not a font, so every machine draws the same
// pixels. Usage: DrawResources OUTPUT_DIR

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <QTransform>

#include "resources/DrawMenuButtons.h"

#include <cstdio>
#include <functional>

namespace {

// The word as one pen path in an upright hand, baseline at y = 36; the slant is added later.
QPainterPath ScriptWord() {
    QPainterPath path;
    // L: a stem from the top, a small loop at the foot, then the join to the a.
    path.moveTo(30, 9);
    path.cubicTo(24, 6, 20, 12, 24, 16);
    path.cubicTo(27, 20, 30, 14, 30, 9);
    path.cubicTo(29, 20, 26, 30, 22, 35);
    path.cubicTo(19, 39, 15, 36, 19, 33);
    path.cubicTo(24, 30, 32, 38, 40, 35);
    // a: a round bowl and a stem that runs out into the join.
    path.cubicTo(44, 33, 48, 26, 47, 23);
    path.cubicTo(44, 20, 37, 26, 38, 32);
    path.cubicTo(39, 37, 45, 34, 48, 24);
    path.cubicTo(46, 30, 45, 35, 49, 36);
    path.cubicTo(52, 36, 55, 31, 57, 25);
    // y: two downward strokes, the second with a descender and a loop.
    path.cubicTo(56, 30, 56, 35, 60, 35);
    path.cubicTo(64, 35, 67, 28, 68, 23);
    path.cubicTo(67, 32, 66, 40, 62, 45);
    path.cubicTo(59, 49, 54, 47, 57, 43);
    path.cubicTo(60, 39, 68, 37, 74, 33);
    // e: a small loop.
    path.cubicTo(80, 30, 83, 25, 80, 23);
    path.cubicTo(76, 21, 72, 28, 73, 32);
    path.cubicTo(74, 37, 80, 36, 85, 32);
    // r: a short stem with a shoulder and a tail.
    path.cubicTo(88, 29, 89, 25, 90, 23);
    path.cubicTo(90, 28, 89, 32, 88, 36);
    path.cubicTo(90, 29, 94, 23, 99, 24);
    path.cubicTo(101, 25, 103, 27, 106, 26);
    return path;
}

bool DrawLabel(const QString& file) {
    QImage image(160, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Slanted to the right around the baseline, and moved so the word sits in the middle.
    QTransform hand;
    hand.translate(6, 0);
    hand.shear(-0.28, 0);
    hand.translate(0.28 * 36, 0);
    hand.scale(1.25, 1.0);
    const QPainterPath word = hand.map(ScriptWord());
    QPen pen(QColor(150, 150, 150), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.strokePath(word.translated(2.5, 2.5), pen);
    pen.setColor(QColor(20, 30, 90));
    pen.setWidthF(2.6);
    painter.strokePath(word, pen);
    painter.end();
    return image.save(file, "PNG");
}

bool DrawCrossCursor(const QString& file) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The four arms around the hot spot (16, 15), leaving the centre open.
    const QLine arms[] = {
        QLine(16, 2, 16, 11),
        QLine(16, 19, 16, 28),
        QLine(3, 15, 12, 15),
        QLine(20, 15, 29, 15),
    };
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap));
    painter.drawLines(arms, 4);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap));
    painter.drawLines(arms, 4);
    painter.end();
    return image.save(file, "PNG");
}

constexpr int kTileWidth = 30;
constexpr int kTileHeight = 25;

// The tools are drawn lying along the x axis, tip at the left end at x = 0, about 26 long; the
// tile then turns them to point down to the lower left, as a hand holds them.
using ToolShape = std::function<void(QPainter&, const QColor& ink)>;

void DrawPencilTool(QPainter& painter, const QColor& ink) {
    QPainterPath body;
    body.moveTo(0, 0);
    body.lineTo(6, -3);
    body.lineTo(24, -3);
    body.lineTo(24, 3);
    body.lineTo(6, 3);
    body.closeSubpath();
    painter.fillPath(body, ink);
    painter.fillRect(QRectF(6, -3, 1.5, 6), ink.darker(160));
    painter.fillRect(QRectF(0, -1, 2.5, 2), ink.darker(250));
}

void DrawSoftBrushTool(QPainter& painter, const QColor& ink) {
    painter.fillRect(QRectF(10, -1.5, 15, 3), ink.darker(140));
    QPainterPath tuft;
    tuft.moveTo(1, 0);
    tuft.cubicTo(2, -5, 8, -5, 11, -3);
    tuft.lineTo(11, 3);
    tuft.cubicTo(8, 5, 2, 5, 1, 0);
    painter.fillPath(tuft, ink);
}

void DrawWaterColorTool(QPainter& painter, const QColor& ink) {
    DrawSoftBrushTool(painter, ink);
    // A drop falling from the tip.
    QPainterPath drop;
    drop.moveTo(-2, 6);
    drop.cubicTo(-5, 9, -3, 12, -1, 12);
    drop.cubicTo(1, 12, 2, 9, -2, 6);
    painter.fillPath(drop, ink.lighter(130));
}

void DrawEasternBrushTool(QPainter& painter, const QColor& ink) {
    painter.fillRect(QRectF(9, -1, 17, 2), ink.darker(140));
    QPainterPath tuft;
    tuft.moveTo(-1, 0);
    tuft.cubicTo(3, -1, 6, -3, 9, -2.5);
    tuft.lineTo(9, 2.5);
    tuft.cubicTo(6, 3, 3, 1, -1, 0);
    painter.fillPath(tuft, ink);
}

void DrawPenTool(QPainter& painter, const QColor& ink) {
    QPainterPath nib;
    nib.moveTo(0, 0);
    nib.lineTo(8, -3);
    nib.lineTo(8, 3);
    nib.closeSubpath();
    painter.fillPath(nib, ink.darker(200));
    painter.fillRect(QRectF(8, -3, 17, 6), ink);
    painter.fillRect(QRectF(12, -4, 8, 1.5), ink.darker(140));
}

void DrawEraserTool(QPainter& painter, const QColor& ink) {
    painter.fillRect(QRectF(0, -4, 9, 8), ink.lighter(120));
    painter.fillRect(QRectF(9, -4, 13, 8), ink);
    painter.setPen(QPen(ink.darker(180), 1));
    painter.drawRect(QRectF(0, -4, 22, 8));
}

// For a brush of a kind the program does not know: a plain rod with a round end.
void DrawUnknownTool(QPainter& painter, const QColor& ink) {
    painter.fillRect(QRectF(4, -2.5, 20, 5), ink);
    painter.setBrush(ink.darker(150));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(3, 0), 3, 3);
}

QImage DrawTile(const ToolShape& tool, bool selected, const QColor& colour) {
    QImage image(kTileWidth, kTileHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient ground(0, 0, 0, kTileHeight);
    ground.setColorAt(0, selected ? QColor(250, 250, 245) : QColor(96, 96, 96));
    ground.setColorAt(1, selected ? QColor(214, 218, 226) : QColor(48, 48, 48));
    painter.fillRect(image.rect(), ground);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(6, 19);
    painter.rotate(-35);
    tool(painter, selected ? colour : QColor(168, 168, 168));
    painter.end();
    return image;
}

QImage DrawFreeSlotTile() {
    QImage image(kTileWidth, kTileHeight, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    return image;
}

struct BrushTool {
    int normalId;
    int selectedId;
    ToolShape shape;
    QColor colour;
};

bool DrawBrushTiles(const QString& dir) {
    const BrushTool tools[] = {
        {224, 223, DrawEraserTool, QColor(226, 110, 140)},
        {157, 158, DrawPencilTool, QColor(230, 180, 40)},
        {159, 160, DrawSoftBrushTool, QColor(60, 120, 220)},
        {161, 162, DrawWaterColorTool, QColor(40, 170, 200)},
        {163, 164, DrawEasternBrushTool, QColor(40, 40, 40)},
        {165, 166, DrawPenTool, QColor(40, 150, 70)},
        {167, 168, DrawUnknownTool, QColor(150, 90, 180)},
    };
    const auto save = [&dir](const QImage& image, int id) {
        return image.save(dir + "/" + QString::number(id) + ".png", "PNG");
    };
    for (const BrushTool& tool : tools) {
        if (!save(DrawTile(tool.shape, false, tool.colour), tool.normalId) ||
            !save(DrawTile(tool.shape, true, tool.colour), tool.selectedId)) {
            return false;
        }
    }
    return save(DrawFreeSlotTile(), 169);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!DrawLabel(dir + "/149.png") || !DrawCrossCursor(dir + "/130.png") ||
        !DrawBrushTiles(dir) || !DrawMenuButtons(dir)) {
        std::fprintf(stderr, "%s: cannot write the pictures\n", argv[0]);
        return 1;
    }
    return 0;
}
