#pragma once

#include <QPainterPath>
#include <QPointF>

#include <string_view>

class QColor;
class QPainter;

namespace tv {

// Lettering in a neat, slightly slanted hand, for the pictures the program draws of itself. Every
// letter is a few pen strokes on a grid on which capitals stand 10 units tall, small letters 7,
// and descenders reach 3.5 below the baseline, so the pictures come out the same on every machine
// whatever fonts it has. Characters without strokes of their own are left out.
class HandLettering {
public:
    // The centre lines of the strokes of the text, from (0, 0) along the baseline, scaled so
    // that a capital is capHeight tall.
    static QPainterPath Strokes(std::string_view text, double capHeight);
    // How far the text reaches along the baseline.
    static double Width(std::string_view text, double capHeight);
    // Writes the text from the baseline point with a round pen.
    static void Write(QPainter& painter, QPointF origin, std::string_view text, double capHeight,
                      const QColor& ink);
};

}  // namespace tv
