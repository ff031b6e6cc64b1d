/*
 * Turns a centre line and a width profile into painted strokes, and draws a shaded tablet pen. The
 * three stroke painters share one sampler, which walks the path at even distances and reports
 * position, direction and the fraction t that is fed to the width profile. One of them joins the
 * samples into a single outline, while the other two stamp a dab at each sample. The painters save
 * the caller's painter state first and restore it at the end, since their helpers leave pen and
 * brush changed.
 */
#include "resources/art/ArtTools.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tv {

namespace {

// Points along a path about step apart, with the direction of travel at each.
struct PathSample {
    // The direction has unit length, so a normal made from it can be multiplied directly by half
    // the stroke's width.
    QPointF point;
    QPointF direction;
    double t;
};

// The step must be above zero. At least two samples are taken, so count - 1 is never zero and both
// ends are included. A path 10 long with step 0.5 gives 21 samples, with t rising by 0.05.
std::vector<PathSample> SamplePath(const QPainterPath& path, double step) {
    const double length = path.length();
    const int count = std::max(2, static_cast<int>(std::ceil(length / step)) + 1);
    std::vector<PathSample> samples;
    samples.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / (count - 1);
        // A curve's percent does not advance evenly with distance, so the length is converted
        // first; otherwise samples would bunch up on parts of the path.
        const double percent = path.percentAtLength(t * length);
        const double radians = path.angleAtPercent(percent) * std::numbers::pi / 180.0;
        // Qt's angles run anticlockwise with y upwards; the screen's y runs downwards.
        samples.push_back(
            {path.pointAtPercent(percent), QPointF(std::cos(radians), -std::sin(radians)), t});
    }
    return samples;
}

// The shading across a round body lit from above: darker at the rims, a highlight near the top.
QLinearGradient CylinderShade(double halfWidth, const QColor& body) {
    QLinearGradient shade(0.0, -halfWidth, 0.0, halfWidth);
    shade.setColorAt(0.0, body.darker(150));
    shade.setColorAt(0.22, body.lighter(175));
    shade.setColorAt(0.45, body);
    shade.setColorAt(0.85, body.darker(140));
    shade.setColorAt(1.0, body.darker(190));
    return shade;
}

// The gradient is centred on y = 0, so shapes have to be laid out around the x axis for the
// highlight to fall in the right place.
void FillShaded(QPainter& painter, const QPainterPath& shape, double halfWidth,
                const QColor& body) {
    painter.setPen(QPen(body.darker(230), 0.6));
    painter.setBrush(CylinderShade(halfWidth, body));
    painter.drawPath(shape);
}

}  // namespace

double ArtTools::Swell(double t, double peak) {
    // The rise is linear on each side of the peak and the sine rounds it off. With peak 0.45, t =
    // 0.225 gives a rise of 0.5 and a result of about 0.71. Peak must be below 1, or the falling
    // side divides by zero at t = 1.
    const double rise = t < peak ? t / peak : (1.0 - t) / (1.0 - peak);
    return std::sin(std::clamp(rise, 0.0, 1.0) * std::numbers::pi / 2.0);
}

void ArtTools::PaintTaperedStroke(QPainter& painter, const QPainterPath& centre,
                                  const WidthProfile& width, const QBrush& paint) {
    const std::vector<PathSample> samples = SamplePath(centre, 0.5);
    QPolygonF outline;
    for (const PathSample& sample : samples) {
        const QPointF normal(-sample.direction.y(), sample.direction.x());
        outline << sample.point + normal * (width(sample.t) / 2.0);
    }
    // Going back along the other side closes the outline into one ring. Because it is filled once,
    // a translucent paint keeps an even tone instead of darkening where samples lie close.
    for (auto it = samples.rbegin(); it != samples.rend(); ++it) {
        const QPointF normal(-it->direction.y(), it->direction.x());
        outline << it->point - normal * (width(it->t) / 2.0);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(paint);
    painter.drawPolygon(outline);
    painter.restore();
}

void ArtTools::PaintSoftStroke(QPainter& painter, const QPainterPath& centre,
                               const WidthProfile& width, const QColor& colour, double spacing) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const PathSample& sample : SamplePath(centre, spacing)) {
        const double radius = width(sample.t) / 2.0;
        // Dabs this small would hardly show, and skipping them also drops zero or negative widths.
        if (radius <= 0.2) {
            continue;
        }
        QRadialGradient dab(sample.point, radius);
        // The rim keeps the dab's own colour with alpha 0, so only the opacity fades and the hue
        // does not shift. The inner 60 percent of the radius stays at full strength.
        QColor edge = colour;
        edge.setAlpha(0);
        dab.setColorAt(0.0, colour);
        dab.setColorAt(0.6, colour);
        dab.setColorAt(1.0, edge);
        painter.setBrush(dab);
        painter.drawEllipse(sample.point, radius, radius);
    }
    painter.restore();
}

void ArtTools::PaintFlatStroke(QPainter& painter, const QPainterPath& centre,
                               const WidthProfile& width, const QColor& colour, double angle,
                               double flatness) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Each dab's transform replaces the painter's, so the caller's is kept here and combined with
    // it: the dab is turned and placed first, then mapped as the caller asked. The angle stays
    // fixed along the path, which makes the stroke thin when travelling along it and broad when
    // crossing it. Width 10 with flatness 0.25 stamps ovals of 10 by 2.5.
    const QTransform page = painter.transform();
    for (const PathSample& sample : SamplePath(centre, 0.4)) {
        const double radius = width(sample.t) / 2.0;
        if (radius <= 0.1) {
            continue;
        }
        QTransform dab;
        dab.translate(sample.point.x(), sample.point.y());
        dab.rotate(angle);
        painter.setTransform(dab * page);
        painter.drawEllipse(QPointF(0.0, 0.0), radius, radius * flatness);
    }
    painter.restore();
}

QPointF ArtTools::PaintStylus(QPainter& painter, QPointF tip, double angle, double length) {
    const double l = length;
    // Half the barrel's thickness; a pen 110 long is about 7.9 thick. From here the tip is the
    // origin and the body lies along positive x, with its upper side at negative y.
    const double r = 0.036 * l;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(tip);
    painter.rotate(angle);

    // A soft shadow on the paper, a little below the body.
    for (int i = 0; i < 6; ++i) {
        // Six faint lines of growing width overlap, so the shadow is darkest along its middle and
        // fades outwards. The growth is in painter units and does not scale with the pen's length.
        painter.setPen(QPen(QColor(20, 25, 40, 9), 1.6 * r + 2.0 * i, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0.16 * l, 1.25 * r), QPointF(0.97 * l, 1.25 * r));
    }

    // The nib and the cone that holds it.
    QPainterPath nib;
    nib.addRoundedRect(QRectF(0.0, -0.006 * l, 0.05 * l, 0.012 * l), 0.005 * l, 0.005 * l);
    FillShaded(painter, nib, 0.006 * l, QColor(200, 203, 210));
    QPainterPath cone;
    // The parts overlap slightly and are painted from the tip backwards, so each later one covers
    // the seam: the cone starts at 0.035 of the length while the nib reaches 0.05.
    cone.moveTo(0.035 * l, -0.009 * l);
    cone.quadTo(0.08 * l, -0.016 * l, 0.125 * l, -0.86 * r);
    cone.lineTo(0.125 * l, 0.86 * r);
    cone.quadTo(0.08 * l, 0.016 * l, 0.035 * l, 0.009 * l);
    cone.closeSubpath();
    FillShaded(painter, cone, 0.86 * r, QColor(168, 174, 184));

    // The rubber grip with a few rings where the fingers rest.
    QPainterPath grip;
    grip.addRoundedRect(QRectF(0.12 * l, -0.95 * r, 0.29 * l, 1.9 * r), 0.3 * r, 0.3 * r);
    FillShaded(painter, grip, 0.95 * r, QColor(52, 56, 66));
    painter.setPen(QPen(QColor(255, 255, 255, 28), 0.7));
    for (double x = 0.14 * l; x < 0.22 * l; x += 0.014 * l) {
        painter.drawLine(QPointF(x, -0.85 * r), QPointF(x, 0.85 * r));
    }

    // The barrel, its silver rings and the rounded eraser end.
    QPainterPath barrel;
    barrel.addRect(QRectF(0.4 * l, -r, 0.53 * l, 2.0 * r));
    FillShaded(painter, barrel, r, QColor(70, 76, 90));
    QPainterPath end;
    end.moveTo(0.93 * l, -0.96 * r);
    end.cubicTo(0.99 * l, -0.96 * r, l, -0.5 * r, l, 0.0);
    end.cubicTo(l, 0.5 * r, 0.99 * l, 0.96 * r, 0.93 * l, 0.96 * r);
    end.closeSubpath();
    FillShaded(painter, end, 0.96 * r, QColor(96, 102, 116));
    // These two rings hide the joins of grip to barrel and barrel to end, so they are painted
    // after all three.
    for (const double x : {0.4 * l, 0.93 * l}) {
        QPainterPath ring;
        ring.addRect(QRectF(x - 0.006 * l, -1.02 * r, 0.012 * l, 2.04 * r));
        FillShaded(painter, ring, 1.02 * r, QColor(196, 200, 208));
    }

    // The side switch: a rocker standing out of the grip on the upper side.
    QPainterPath rocker;
    // The box starts 0.47 r above the grip's edge and reaches down into it, so the switch looks
    // set into the body.
    const QRectF rockerBox(0.25 * l, -1.42 * r, 0.12 * l, 0.9 * r);
    rocker.addRoundedRect(rockerBox, 0.35 * r, 0.35 * r);
    FillShaded(painter, rocker, 0.9 * r, QColor(150, 158, 174));
    painter.setPen(QPen(QColor(30, 34, 42, 160), 0.8));
    painter.drawLine(QPointF(rockerBox.center().x(), rockerBox.top() + 0.5),
                     QPointF(rockerBox.center().x(), rockerBox.bottom() - 0.5));

    // Mapped before restore, while the pen's shift and turn still apply. The result also includes
    // the caller's own transform, so under a scaled painter it is not in the units of tip.
    const QPointF switchTop =
        painter.transform().map(QPointF(rockerBox.center().x(), rockerBox.top()));
    painter.restore();
    return switchTop;
}

}  // namespace tv
