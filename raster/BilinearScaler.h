#pragma once

#include <cstdint>
#include <vector>

#include "raster/BlendKernels.h"
#include "raster/DrawAgent.h"

namespace tv {

class Surface;

// A rectangle in double precision, for the scaled draws.
struct RectD {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// Draws a source rectangle of an image scaled into a destination rectangle with bilinear
// filtering. Every target pixel whose centre lies in the destination is painted; its centre is
// mapped back into the source, the four source pixels around that point are mixed, and
// positions beyond the centres of the source rectangle's outer pixels are held at those
// centres, so the edges do not pull in pixels from outside it. The mix is done on premultiplied
// values.
class BilinearScaler {
public:
    // Sizes above 0; the source rectangle meets the image. The column tables grow to the widest
    // draw so far, never to the target's width; when they cannot, nothing is drawn.
    void Draw(Surface& target, const Surface& image, const RectD& destination, const RectD& source,
              CompositingMode mode, const BlendKernels& kernels);

private:
    // Where one destination column or row samples the source: between index0 and index1, a
    // fraction of the way towards index1.
    struct Sample {
        int index0;
        int index1;
        double fraction;
        int weight;  // fraction in 1/32768, below 32768
    };

    // Room in the column tables for this many destination columns; false when memory runs out.
    bool MakeRoom(int columns);

    static Sample SampleAt(int position, double destinationOrigin, double destinationSize,
                           double sourceOrigin, double sourceSize, int imageSize);

    void DrawWithKernels(Surface& target, const Surface& image, int top, int bottom,
                         const RectD& destination, const RectD& source,
                         const BlendKernels& kernels);
    void DrawExactly(Surface& target, const Surface& image, int top, int bottom,
                     const RectD& destination, const RectD& source, CompositingMode mode);

    int m_left = 0;
    int m_right = 0;
    std::vector<std::int32_t> m_column0;
    std::vector<std::int32_t> m_column1;
    std::vector<std::int16_t> m_columnWeight;
    std::vector<double> m_columnFraction;
};

}  // namespace tv
