#pragma once

#include "raster/Color.h"
#include "raster/Rect.h"

namespace tv {

class DrawAgent;
class Surface;

// Stamps single dabs. Stateless: strokes keep their state in the stroke painter.
class DabPainter {
public:
    virtual ~DabPainter() = default;

    // A solid anti-aliased ellipse centred on (x, y) in the colour's red, green and blue, with the
    // dab alpha weakened by kind; the eastern brush first lays a faint halo 2 pixels wider all
    // round. The picture is the agent's target. Returns the pixels of the picture it may have
    // touched.
    Rect PaintDab(DrawAgent& agent, Surface& picture, int kind, Color color, int alpha, float x,
                  float y, float width, float height) const;

    // Lowers the alpha of every pixel of the dab's bounding box by alpha; pixels whose alpha
    // would not stay above 0 become transparent. The box is pushed inside at the left and top
    // edges and the dab is skipped when it crosses the right or bottom edge. Returns the erased
    // box, empty when skipped.
    Rect EraseDab(DrawAgent& agent, Surface& picture, int alpha, float x, float y, float width,
                  float height) const;
    // The box EraseDab would erase, empty when it would skip the dab.
    static Rect EraseBox(const Surface& picture, float x, float y, float width, float height);
    // The dab's box with a negative left or top moved to 0, before the edge test.
    static RectF PushedEraseBox(float x, float y, float width, float height);

    // The pixels of the picture PaintDab may change for these arguments, known before it paints.
    static Rect PaintReach(const Surface& picture, int kind, float x, float y, float width,
                           float height);

    // The alpha of a kind's main dab for a dab alpha.
    static int MainDabAlpha(int kind, int alpha);
    static int HaloAlpha(int alpha) { return alpha / 2 / 10; }
};

}  // namespace tv
