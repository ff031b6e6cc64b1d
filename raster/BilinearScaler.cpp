/*
 * Scales part of an image onto a target by mixing the four source pixels nearest each target
 * pixel's centre. Draw clips the destination to the target, works out the column samples once into
 * member tables, then goes down the rows with either the integer kernels or double arithmetic.
 * Both paths take their row samples from the same function as the columns, so the two axes follow
 * one rule. The tables belong to the object, so two draws must not run on it at the same time.
 */
#include "raster/BilinearScaler.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "raster/PixelMath.h"
#include "raster/Rect.h"
#include "raster/Surface.h"

namespace tv {

namespace {

// The target pixels whose centres i + 1/2 lie in [origin, origin + size), within [0, limit).
void CoveredRange(double origin, double size, int limit, int* begin, int* end) {
    *begin = ClampToRange(std::ceil(origin - 0.5), 0, limit);
    *end = ClampToRange(std::ceil(origin + size - 0.5), 0, limit);
}

}  // namespace

bool BilinearScaler::MakeRoom(int columns) {
    const auto n = static_cast<std::size_t>(columns);
    if (m_column0.size() >= n) {
        return true;
    }
    try {
        m_column0.resize(n);
        m_column1.resize(n);
        m_columnWeight.resize(n);
        m_columnFraction.resize(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

BilinearScaler::Sample BilinearScaler::SampleAt(int position, double destinationOrigin,
                                                double destinationSize, double sourceOrigin,
                                                double sourceSize, int imageSize) {
    // Index space: source pixel k has its centre at k, so the continuous coordinate X samples at
    // X - 1/2.
    double low = sourceOrigin;
    // These limits are the centres of the first and last source pixels. Holding the sample between
    // them keeps pixels outside a whole-pixel source rectangle from bleeding in at its edges.
    double high = sourceOrigin + sourceSize - 1;
    // A source less than one pixel wide has no such span: origin 3 and size 0.5 give low 3 and
    // high 2.5. Both become its middle, 2.75, since std::clamp requires ordered limits.
    if (high < low) {
        low = high = sourceOrigin + sourceSize / 2 - 0.5;
    }
    // Enlarging 2 pixels to 4 from origin 0, positions 0 to 3 map to -0.25, 0.25, 0.75 and 1.25;
    // the clamps turn the outer two into 0 and 1.
    double at =
        sourceOrigin + (position + 0.5 - destinationOrigin) * (sourceSize / destinationSize) - 0.5;
    at = std::clamp(std::clamp(at, low, high), 0.0, imageSize - 1.0);
    Sample sample;
    sample.index0 = static_cast<int>(at);
    sample.index1 = std::min(sample.index0 + 1, imageSize - 1);
    sample.fraction = at - sample.index0;
    // The weight is the fraction in 1/32768 steps, rounded to nearest: 0.25 becomes 8192.
    sample.weight = static_cast<int>(sample.fraction * 32768 + 0.5);
    // A fraction such as 0.99999 rounds up to 32768, which does not fit the 16-bit column table.
    // The sample moves wholly to the next pixel instead. The fraction can stay as it is, because
    // both indexes now name the same pixel and any mix of them gives that pixel.
    if (sample.weight >= 32768) {
        sample.index0 = sample.index1;
        sample.weight = 0;
    }
    return sample;
}

void BilinearScaler::Draw(Surface& target, const Surface& image, const RectD& destination,
                          const RectD& source, CompositingMode mode, const BlendKernels& kernels) {
    int top = 0;
    int bottom = 0;
    CoveredRange(destination.x, destination.width, target.Width(), &m_left, &m_right);
    CoveredRange(destination.y, destination.height, target.Height(), &top, &bottom);
    // A destination may cover no pixel centre: x 0.6 and width 0.3 give the range 1 to 1, and
    // nothing is drawn.
    if (m_left >= m_right || top >= bottom || !MakeRoom(m_right - m_left)) {
        return;
    }
    for (int i = m_left; i < m_right; ++i) {
        const Sample sample =
            SampleAt(i, destination.x, destination.width, source.x, source.width, image.Width());
        // The tables start at the first visible column, not at target column 0, so each later
        // lookup subtracts m_left. Weight and fraction are both kept because the kernels use the
        // first and the exact path the second.
        m_column0[i - m_left] = sample.index0;
        m_column1[i - m_left] = sample.index1;
        m_columnWeight[i - m_left] = static_cast<std::int16_t>(sample.weight);
        m_columnFraction[i - m_left] = sample.fraction;
    }
    // A copy between premultiplied pictures goes through the kernels. Compositing the kernels'
    // rounded mix would round twice, so source-over mixes and composites exactly.
    if (target.IsPremultiplied() && image.IsPremultiplied() &&
        mode == CompositingMode::SourceCopy) {
        DrawWithKernels(target, image, top, bottom, destination, source, kernels);
    } else {
        DrawExactly(target, image, top, bottom, destination, source, mode);
    }
}

void BilinearScaler::DrawWithKernels(Surface& target, const Surface& image, int top, int bottom,
                                     const RectD& destination, const RectD& source,
                                     const BlendKernels& kernels) {
    const int n = m_right - m_left;
    for (int j = top; j < bottom; ++j) {
        const Sample sample =
            SampleAt(j, destination.y, destination.height, source.y, source.height, image.Height());
        const BilinearRow row = {image.ScanLine(sample.index0),
                                 image.ScanLine(sample.index1),
                                 sample.weight,
                                 m_column0.data(),
                                 m_column1.data(),
                                 m_columnWeight.data()};
        // The target pointer is moved to m_left to line up with tables whose entry 0 is that
        // column.
        kernels.bilinearRow(target.ScanLine(j) + m_left, n, row);
    }
}

void BilinearScaler::DrawExactly(Surface& target, const Surface& image, int top, int bottom,
                                 const RectD& destination, const RectD& source,
                                 CompositingMode mode) {
    // Pixels are unpacked by the image's own format and composited by the target's, so the two may
    // differ here.
    const PixelFormat format = image.Format();
    for (int j = top; j < bottom; ++j) {
        const Sample rowSample =
            SampleAt(j, destination.y, destination.height, source.y, source.height, image.Height());
        const std::uint32_t* row0 = image.ScanLine(rowSample.index0);
        const std::uint32_t* row1 = image.ScanLine(rowSample.index1);
        const double fy = rowSample.fraction;
        std::uint32_t* out = target.ScanLine(j);
        for (int i = m_left; i < m_right; ++i) {
            const int c0 = m_column0[i - m_left];
            const int c1 = m_column1[i - m_left];
            const double fx = m_columnFraction[i - m_left];
            const ExactPixel p00 = ExactFromPixel(row0[c0], format);
            const ExactPixel p01 = ExactFromPixel(row0[c1], format);
            const ExactPixel p10 = ExactFromPixel(row1[c0], format);
            const ExactPixel p11 = ExactFromPixel(row1[c1], format);
            ExactPixel mixed;
            for (int c = 0; c < 4; ++c) {
                // Mixes along x in both rows, then along y between the results, without rounding
                // in between. Values 0 and 100 above 100 and 200, with fx 0.25 and fy 0.5, give 25
                // and 125, then 75.
                const double upper = p00.channel[c] + (p01.channel[c] - p00.channel[c]) * fx;
                const double lower = p10.channel[c] + (p11.channel[c] - p10.channel[c]) * fx;
                mixed.channel[c] = upper + (lower - upper) * fy;
            }
            // The old target pixel is an input as well as the output, so each pixel must be
            // composited just once per draw.
            out[i] = CompositeExact(out[i], target.Format(), mixed, 1.0, mode);
        }
    }
}

}  // namespace tv
