/*
 * Paints the icon in layers, back to front: a gradient tile, a triangle pattern clipped to it, a
 * tapered sweep over its own shadow, then a stylus whose tip rests on the sweep's end. The layers
 * use fixed coordinates, and the painter's scale, set before the first of them, brings these to
 * the requested size. The sweep's end points are repeated in its gradient and in the stylus
 * position, so they have to change together.
 */
#include "resources/art/AppIconArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <cmath>

#include "resources/art/ArtTools.h"

namespace tv {

namespace {

// The icon is drawn on a 256-unit square and scaled to the size asked for.
constexpr double kGrid = 256.0;
// Below this size the tiles and the pen would only blur the V.
constexpr int kDetailSize = 48;

QPainterPath TileShape() {
    QPainterPath tile;
    tile.addRoundedRect(QRectF(16.0, 16.0, 224.0, 224.0), 50.0, 50.0);
    return tile;
}

void PaintTile(QPainter& painter) {
    QLinearGradient sky(QPointF(16.0, 16.0), QPointF(240.0, 240.0));
    sky.setColorAt(0.0, QColor(58, 74, 146));
    sky.setColorAt(1.0, QColor(22, 128, 143));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sky);
    painter.drawPath(TileShape());
}

// A tessellation of triangles, each a little lighter or darker than the tile under it.
void PaintTessellation(QPainter& painter) {
    // Equilateral triangles of side 46 give rows about 39.8 high, so seven rows cover the 256
    // units. Odd rows shift by half a side, and columns start at -1 so that the left edge is
    // covered too.
    constexpr double kSide = 46.0;
    const double rowHeight = kSide * std::sqrt(3.0) / 2.0;
    painter.save();
    painter.setClipPath(TileShape());
    painter.setPen(QPen(QColor(255, 255, 255, 34), 1.2));
    unsigned shade = 7;
    for (int row = 0; row * rowHeight < kGrid; ++row) {
        const double top = row * rowHeight;
        const double offset = (row % 2 == 0) ? 0.0 : kSide / 2.0;
        for (int column = -1; column * kSide < kGrid + kSide; ++column) {
            const double left = column * kSide + offset;
            const QPolygonF up({QPointF(left, top + rowHeight), QPointF(left + kSide / 2.0, top),
                                QPointF(left + kSide, top + rowHeight)});
            const QPolygonF down({QPointF(left + kSide / 2.0, top),
                                  QPointF(left + kSide * 1.5, top),
                                  QPointF(left + kSide, top + rowHeight)});
            for (const QPolygonF& triangle : {up, down}) {
                // A fixed seed and wrapping unsigned arithmetic give the same pattern on every
                // run. The upper bits are used because the low bits of such a generator repeat
                // quickly. The first step from 7 yields alpha 12, which is even and so lightens
                // its triangle.
                shade = shade * 1103515245u + 12345u;
                const int alpha = static_cast<int>((shade >> 16) % 30);
                painter.setBrush(alpha % 2 == 0 ? QColor(255, 255, 255, alpha)
                                                : QColor(0, 20, 40, alpha));
                painter.drawPolygon(triangle);
            }
        }
    }
    painter.restore();
}

// A sweep of paint across the tile, swelling where the pen pressed hardest and running out
// at the pen's tip.
QPainterPath SweepPath() {
    QPainterPath sweep(QPointF(44.0, 170.0));
    sweep.cubicTo(QPointF(76.0, 116.0), QPointF(112.0, 118.0), QPointF(126.0, 156.0));
    sweep.cubicTo(QPointF(140.0, 194.0), QPointF(176.0, 178.0), QPointF(192.0, 120.0));
    return sweep;
}

void PaintSweep(QPainter& painter, bool detailed) {
    // Without the pen and tiles the sweep is made broader. The detailed width runs from 4.8 at
    // both ends to 40 at t = 0.45, the plain one from about 6.5 to 54.
    const double full = detailed ? 40.0 : 54.0;
    const auto width = [full](double t) { return full * (0.12 + 0.88 * ArtTools::Swell(t, 0.45)); };
    painter.save();
    painter.translate(3.0, 6.0);
    ArtTools::PaintTaperedStroke(painter, SweepPath(), width, QColor(10, 30, 50, 80));
    painter.restore();
    QLinearGradient paint(QPointF(44.0, 170.0), QPointF(192.0, 120.0));
    paint.setColorAt(0.0, QColor(255, 196, 70));
    paint.setColorAt(1.0, QColor(240, 92, 60));
    ArtTools::PaintTaperedStroke(painter, SweepPath(), width, paint);
}

}  // namespace

QImage AppIconArt::Draw(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / kGrid, size / kGrid);
    const bool detailed = size >= kDetailSize;
    PaintTile(painter);
    if (detailed) {
        PaintTessellation(painter);
    }
    PaintSweep(painter, detailed);
    if (detailed) {
        // The tip is the last point of SweepPath. At -56 degrees the pen points up to the right
        // and its axis ends near (253.5, 28.8), beyond the tile but still inside the grid.
        ArtTools::PaintStylus(painter, QPointF(192.0, 120.0), -56.0, 110.0);
    }
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace tv
