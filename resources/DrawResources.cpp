// Draws the program's pictures into PNG files, which the build compiles in as Qt resources:
//   149.png  the default layer label, the word "Layer" in a slanted script hand with a shadow,
//            160 x 50, opaque;
//   130.png  the painting cursor, a thin cross with an open centre, 32 x 32, black with a white
//            rim so that it shows on any colour.
// The letters are pen strokes given as curves, not a font, so every machine draws the same
// pixels. Usage: DrawResources OUTPUT_DIR

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <QTransform>

#include <cstdio>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!DrawLabel(dir + "/149.png") || !DrawCrossCursor(dir + "/130.png")) {
        std::fprintf(stderr, "%s: cannot write the pictures\n", argv[0]);
        return 1;
    }
    return 0;
}
