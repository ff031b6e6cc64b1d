#pragma once

#include <memory>

#include "raster/Color.h"
#include "raster/Rect.h"

namespace tv {

class BilinearScaler;
class EllipseCoverage;
class PolygonCoverage;
class SpanPainter;
class Surface;
struct BlendKernels;
struct RectD;

enum class SmoothingMode { Default = 0, AntiAlias = 4 };
enum class CompositingMode { SourceOver = 0, SourceCopy = 1 };

// A drawing context bound to one surface. Colours given to it are straight; results follow the
// Porter-Duff over operator (source-over) or a plain copy (source-copy). A call with sizes that are
// negative or not finite paints nothing.
//
// Pixel (i, j) is the unit square [i, i + 1) x [j, j + 1). Anti-aliased fills give every pixel
// the exact fraction of its area that lies inside the shape.
class DrawAgent {
public:
    // nullptr when there is no target.
    static std::unique_ptr<DrawAgent> Create(Surface* target);

    ~DrawAgent();
    DrawAgent(const DrawAgent&) = delete;
    DrawAgent& operator=(const DrawAgent&) = delete;

    Surface* Target() const { return m_target; }

    void SetSmoothingMode(SmoothingMode mode) { m_smoothing = mode; }
    SmoothingMode GetSmoothingMode() const { return m_smoothing; }
    void SetCompositingMode(CompositingMode mode) { m_compositing = mode; }
    CompositingMode GetCompositingMode() const { return m_compositing; }

    // Every pixel becomes the colour exactly, whatever the modes.
    void Clear(Color color);

    // The ellipse inscribed in the rectangle, in a solid colour.
    void FillEllipse(Color color, float x, float y, float width, float height);
    void FillEllipseI(Color color, int x, int y, int width, int height);
    void FillRectangleI(Color color, int x, int y, int width, int height);

    // Outlines drawn with a one-pixel pen: the rectangle's outline covers columns x..x + width and
    // rows y..y + height; a line covers both of its end points.
    void DrawRectangle(Color color, float x, float y, float width, float height);
    void DrawRectangleI(Color color, int x, int y, int width, int height);
    void DrawLineI(Color color, int x1, int y1, int x2, int y2);

    // The whole image 1:1 at (x, y), clipped to the target.
    void DrawImage(const Surface& image, int x, int y);
    // The source rectangle of the image 1:1 at (x, y).
    void DrawImagePointRect(const Surface& image, int x, int y, const Rect& source);
    // The source rectangle scaled into the destination rectangle with bilinear filtering.
    void DrawImageRectRect(const Surface& image, const Rect& destination, const Rect& source);
    void DrawImageRectRect(const Surface& image, const RectF& destination, const RectF& source);

private:
    explicit DrawAgent(Surface* target);

    void PaintEllipse(Color color, double x, double y, double width, double height);
    void PaintFrame(Color color, double x, double y, double width, double height);
    void PaintSampledLine(Color color, int x1, int y1, int x2, int y2);
    void PaintSmoothLine(Color color, int x1, int y1, int x2, int y2);
    void DrawScaled(const Surface& image, const RectD& destination, const RectD& source);

    Surface* m_target;
    // Working memory sized by the drawing calls, not by the target: it grows to the largest
    // shape drawn so far and is kept, so repeated dabs do not allocate, while a tall or wide
    // page costs nothing per row or column of it.
    std::unique_ptr<EllipseCoverage> m_ellipse;
    std::unique_ptr<PolygonCoverage> m_polygon;
    std::unique_ptr<SpanPainter> m_painter;
    std::unique_ptr<BilinearScaler> m_scaler;
    SmoothingMode m_smoothing = SmoothingMode::Default;
    CompositingMode m_compositing = CompositingMode::SourceOver;
};

}  // namespace tv
