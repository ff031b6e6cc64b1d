#pragma once

#include <QImage>
#include <QPainter>

#include "DabSpec.h"

namespace tv {

// Qt's dab: QPainter::drawEllipse with a solid brush and no pen, antialiased, on a premultiplied
// ARGB32 image. The painter stays open, as a view's would during a stroke.
class QPainterTarget {
public:
    static constexpr const char* kName = "qpainter";

    QPainterTarget(int width, int height);

    bool IsValid() const { return m_painter.isActive(); }
    void Fill(const DabSpec& dab);
    void Update() {}
    void Clear();
    double AlphaAt(int x, int y) const;

private:
    void UseColor(Color color);

    QImage m_image;
    QPainter m_painter;
    Color m_color = 0;
    bool m_hasColor = false;
};

}  // namespace tv
