#pragma once

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPointF>

#include <functional>

class QPainter;

namespace tv {

// Drawing pieces shared by the program's pictures of itself.
class ArtTools {
public:
    // Width of a stroke along its length: t runs from 0 at the start to 1 at the end.
    using WidthProfile = std::function<double(double t)>;

    // A stroke that swells and thins like one made with pen pressure: the outline follows the
    // centre line at the profile's width and is filled in one go, so it has clean edges.
    static void PaintTaperedStroke(QPainter& painter, const QPainterPath& centre,
                                   const WidthProfile& width, const QBrush& paint);
    // A stroke of soft round dabs whose paint builds up where they overlap, like a wash.
    static void PaintSoftStroke(QPainter& painter, const QPainterPath& centre,
                                const WidthProfile& width, const QColor& colour, double spacing);
    // A stroke of flat oval dabs held at one angle, like a broad nib or a flat brush.
    static void PaintFlatStroke(QPainter& painter, const QPainterPath& centre,
                                const WidthProfile& width, const QColor& colour, double angle,
                                double flatness);

    // A tablet pen lying from its tip in the direction angle (degrees, clockwise on screen), with
    // its side switch towards the upper side. Returns where the side switch is.
    static QPointF PaintStylus(QPainter& painter, QPointF tip, double angle, double length);

    // A swell from thin to full and back, peaking at peak (0..1).
    static double Swell(double t, double peak);
};

}  // namespace tv
