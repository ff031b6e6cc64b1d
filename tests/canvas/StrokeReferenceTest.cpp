/*
 * Checks the engine's strokes against a second, independent painter. The same random samples go to
 * the canvas, which queues them and paints on flush, and to the reference, which stamps its dabs
 * at once into its own premultiplied page. The reference walks from one sample to the next, works
 * out tip size and opacity from pressure, and blends or erases dab by dab. Once both have finished
 * their strokes, its page is converted to reference pixels and compared with the layer's picture.
 * Both sides must get the same brush numbers, pressure scale, colour and ground before the first
 * press.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "canvas/Canvas.h"
#include "raster/Surface.h"
#include "support/CaseName.h"
#include "support/ImageCompare.h"
#include "support/ReferenceRaster.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

// A slow second painter written straight from the stroke rules, in double precision, whose
// every dab goes through the reference rasteriser. The page is kept in the engine's storage
// (8-bit premultiplied, rounded after each dab) so both accumulate the same rounding.
class ReferenceStroke {
public:
    // The six params are, in order, largest tip, smallest tip, ratio, hardness, transparency and
    // least alpha. The test hands the same array to the engine's pen by index, so the order must
    // match.
    ReferenceStroke(int width, int height, const int (&params)[6], int kind, Color color,
                    int pressureScale)
        : m_width(width),
          m_height(height),
          m_kind(kind),
          m_color(color),
          m_pixels(static_cast<std::size_t>(width) * height, 0u) {
        const int maxTip = params[0];
        const int minTip = params[1];
        const int ratio = params[2];
        // Hardness is the share of the pressure scale at which pressure counts as full: hardness
        // 50 on a scale of 1000 gives 500, so a pressure of 250 is 50 percent and 500 or more is
        // 100.
        m_divisor = params[3] * pressureScale / 100;
        // Above 100 the tip is flat: the tip size is its width and the height shrinks. Ratio 150
        // with tips 12 and 2 gives heights 50 * 12 / 100 = 6 and 50 * 2 / 100 = 1.
        if (ratio > 100) {
            m_maxW = maxTip;
            m_maxH = (200 - ratio) * m_maxW / 100;
            m_minW = minTip;
            m_minH = (200 - ratio) * m_minW / 100;
        } else if (ratio == 100) {
            m_maxW = m_maxH = maxTip;
            m_minW = m_minH = minTip;
        } else {
            // Below 100 the tip is narrow: the tip size is its height. Ratio 60 with tips 14 and 3
            // gives widths 840 / 100 = 8 and 180 / 100 = 1, truncated to whole pixels.
            m_maxH = maxTip;
            m_maxW = ratio * m_maxH / 100;
            m_minH = minTip;
            m_minW = ratio * m_minH / 100;
        }
        m_transparency = params[4];
        m_minAlpha = params[5];
    }

    // A press off the page (its edges count as on it) paints nothing; the walk then starts,
    // unstamped, at the next sample.
    void Down(int x, int y, int pressure) {
        m_x = x;
        m_y = y;
        m_pressure = pressure;
        m_started = x >= 0 && y >= 0 && x <= m_width && y <= m_height;
        if (m_started) {
            // The press uses the smallest tip at any pressure; pressure only sets the opacity.
            Stamp(x, y, m_minW, m_minH, Alpha(Percent(pressure)));
        }
    }

    // Walks the segment from the previous sample in integer line-drawing fashion: the axis with
    // the longer distance advances by a fixed step and the other follows through an error term.
    void MoveTo(int x, int y, int pressure) {
        if (!m_started) {
            m_x = x;
            m_y = y;
            m_pressure = pressure;
            m_started = true;
            return;
        }
        int x0 = m_x, y0 = m_y, p0 = Percent(m_pressure);
        int x1 = x, y1 = y, p1 = Percent(pressure);
        m_x = x;
        m_y = y;
        m_pressure = pressure;
        // Swapping x and y for steep segments lets the loop below treat x as the longer axis; the
        // stamp swaps them back.
        const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
        if (steep) {
            std::swap(x0, y0);
            std::swap(x1, y1);
        }
        // The walk runs towards the larger coordinate whichever way the pen moved, and the
        // pressures swap with the points. A stroke drawn right to left therefore takes its opacity
        // from the sample it started at.
        if (x0 > x1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            std::swap(p0, p1);
        }
        // The longer axis has no length, so both samples are the same point: nothing is stamped,
        // and the division by the distance below is avoided.
        if (x0 == x1) {
            return;
        }
        // Tips up to 10 wide are stamped every half pixel, wider ones every whole pixel.
        const double step = m_maxW <= 10 ? 0.5 : 1.0;
        // Pressure change per pixel in hundredths of a percent, truncated: from 0 to 100 over 30
        // pixels it is 333, so the last dab gets 99 percent and not 100.
        const int dp = (p1 - p0) * 100 / (x1 - x0);
        const int dx = x1 - x0;
        const int dy = std::abs(y1 - y0);
        const int alpha = Alpha(p1);
        double minor = y0;
        int err = 0;
        // Starting at 1 leaves the low end of the walk unstamped, while the high end is included.
        for (int k = 1; x0 + k * step <= x1; ++k) {
            const int percent = static_cast<int>((100.0 * p0 + k * step * dp) / 100.0);
            const double w = m_minW + (m_maxW - m_minW) * percent / 100.0;
            const double h = m_minH + (m_maxH - m_minH) * percent / 100.0;
            const double major = x0 + k * step;
            steep ? Stamp(minor, major, w, h, alpha) : Stamp(major, minor, w, h, alpha);
            // The shift comes after the stamp, so it moves the next dab. With dx 4, dy 1 and step
            // 1 the error reaches 2 at the second dab, the minor axis moves by 1 and the error
            // falls to -2. With step 0.5 there are twice as many dabs and two shifts of 0.5, which
            // keeps the slope.
            err += dy;
            if (2 * err >= dx) {
                minor += y0 < y1 ? step : -step;
                err -= dx;
            }
        }
    }

    void ClearTo(Color straight) {
        std::fill(m_pixels.begin(), m_pixels.end(), Premultiply(straight));
    }

    std::vector<ReferencePixel> Expected() const {
        std::vector<ReferencePixel> result;
        for (std::uint32_t pixel : m_pixels) {
            result.push_back(ReferenceFromStored(pixel, PixelFormat::PremultipliedArgb));
        }
        return result;
    }

private:
    int Percent(int pressure) const {
        // A hardness of 0 gives a zero divisor; it counts as full pressure instead of dividing by
        // zero.
        return m_divisor == 0 ? 100 : std::min(100, pressure * 100 / m_divisor);
    }
    int Alpha(int percent) const {
        return m_minAlpha + (m_transparency - m_minAlpha) * percent / 100;
    }

    // Takes the centre of the dab. The divisors thin the opacity by kind with integer division:
    // alpha 200 becomes 100 for Pencil, 200 for SoftBrush and 50 for Pen. The eraser uses the
    // alpha undivided.
    void Stamp(double x, double y, double w, double h, int alpha) {
        if (m_kind == Eraser) {
            Erase(x, y, w, h, alpha);
            return;
        }
        const int divisor = m_kind == Pencil || m_kind == EasternBrush    ? 2
                            : m_kind == SoftBrush || m_kind == WaterColor ? 1
                            : m_kind == Pen                               ? 4
                                                                          : 5;
        // The halo reaches 2 pixels past the tip on each side and must be laid first so that the
        // tip covers it. Alpha 200 gives it 200 / 2 / 10 = 10.
        if (m_kind == EasternBrush) {
            Fill(x - w / 2 - 2, y - h / 2 - 2, w + 4, h + 4, alpha / 2 / 10);
        }
        Fill(x - w / 2, y - h / 2, w, h, alpha / divisor);
    }

    void Fill(double x, double y, double w, double h, int alpha) {
        const ReferencePixel source =
            ReferenceFromColor(MakeColor(alpha, RedOf(m_color), GreenOf(m_color), BlueOf(m_color)));
        // The bounds round outwards so that partly covered border pixels are visited, then are
        // held to the page so that the index stays valid.
        const int left = std::max(0, static_cast<int>(std::floor(x)));
        const int top = std::max(0, static_cast<int>(std::floor(y)));
        const int right = std::min(m_width, static_cast<int>(std::ceil(x + w)));
        const int bottom = std::min(m_height, static_cast<int>(std::ceil(y + h)));
        for (int j = top; j < bottom; ++j) {
            for (int i = left; i < right; ++i) {
                const double coverage = ReferenceEllipseCoverage(x, y, w, h, i, j);
                if (coverage > 0) {
                    std::uint32_t& pixel = m_pixels[static_cast<std::size_t>(j) * m_width + i];
                    pixel = Store(
                        ReferenceOver(ReferenceFromStored(pixel, PixelFormat::PremultipliedArgb),
                                      source, coverage));
                }
            }
        }
    }

    // A box past the left or top edge is pushed inside with its size kept, while one crossing the
    // right or bottom edge is skipped whole. On a page 40 wide, a 12 wide box centred at 3 covers
    // 0 to 11, and one centred at 35 would end at 41 and erases nothing.
    void Erase(double x, double y, double w, double h, int alpha) {
        const double left = std::max(0.0, x - w / 2);
        const double top = std::max(0.0, y - h / 2);
        if (left + w > m_width || top + h > m_height) {
            return;
        }
        // The alpha sits in the top byte, so the subtraction lowers only the alpha of the straight
        // colour: 200 less 120 leaves 80. Pixels not above this value become 0, which also keeps
        // the unsigned subtraction from wrapping.
        const std::uint32_t floor = static_cast<std::uint32_t>(alpha) << 24;
        for (int j = static_cast<int>(top); j < static_cast<int>(top) + static_cast<int>(h); ++j) {
            for (int i = static_cast<int>(left); i < static_cast<int>(left) + static_cast<int>(w);
                 ++i) {
                std::uint32_t& pixel = m_pixels[static_cast<std::size_t>(j) * m_width + i];
                const std::uint32_t straight = Unpremultiply(pixel);
                pixel = Premultiply(straight > floor ? straight - floor : 0);
            }
        }
    }

    // Turns a straight-colour pixel into the stored form: a channel of 220 at alpha 100 becomes
    // 220 * 100 / 255, rounded to 86.
    static std::uint32_t Store(const ReferencePixel& p) {
        const auto channel = [&](double straight) {
            return static_cast<int>(std::lround(straight * p.alpha / 255));
        };
        return MakeColor(static_cast<int>(std::lround(p.alpha)), channel(p.red), channel(p.green),
                         channel(p.blue));
    }

    int m_width;
    int m_height;
    int m_kind;
    Color m_color;
    std::vector<std::uint32_t> m_pixels;
    int m_divisor = 0;
    int m_maxW = 0, m_maxH = 0, m_minW = 0, m_minH = 0;
    int m_transparency = 0, m_minAlpha = 0;
    // The last sample, from which the next segment starts.
    int m_x = 0, m_y = 0, m_pressure = 0;
    bool m_started = false;
};

struct StrokeCase {
    const char* name;
    int kind;
    int params[6];
};

class StrokeReferenceTest : public ::testing::TestWithParam<StrokeCase> {};

// Random strokes with random pressure, painted by the engine through the queue and by the
// reference dab by dab, agree everywhere within two levels.
TEST_P(StrokeReferenceTest, MatchesTheReferencePainter) {
    constexpr int kWidth = 40;
    constexpr int kHeight = 32;
    constexpr int kScale = 1000;
    const StrokeCase& c = GetParam();
    // The fixed seed makes a failure repeatable, and adding the kind gives the kinds different
    // strokes.
    std::mt19937 random(7 + c.kind);
    // The range passes the page on all sides, so presses off the page and dabs cut by its edges
    // occur too.
    std::uniform_int_distribution<int> coordinate(-6, 46);
    std::uniform_int_distribution<int> pressure(0, kScale);
    const Color color = MakeColor(255, 30, 140, 220);

    ScriptedPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(kWidth, kHeight, 2, 0);
    ASSERT_TRUE(canvas.AddLayer());
    canvas.GetStroke().SetPressureScale(kScale);
    PenState& pen = canvas.GetPenState();
    pen.SetKind(c.kind);
    for (int index = 0; index < 6; ++index) {
        pen.SetParam(index, c.params[index]);
    }
    pen.SetColor(color);
    ReferenceStroke reference(kWidth, kHeight, c.params, c.kind, color, kScale);
    // An eraser shows nothing on a blank page, so both pages start from the same translucent
    // ground.
    if (c.kind == Eraser) {
        const Color ground = MakeColor(200, 90, 60, 30);
        canvas.GetPictureAgent(0)->Clear(ground);
        reference.ClearTo(ground);
    }

    for (int stroke = 0; stroke < 2; ++stroke) {
        const int x = coordinate(random), y = coordinate(random), p = pressure(random);
        canvas.GetStroke().Press(PenSample{p, x, y});
        reference.Down(x, y, p);
        for (int sample = 0; sample < 4; ++sample) {
            const int nx = coordinate(random), ny = coordinate(random), np = pressure(random);
            canvas.GetStroke().Sample(PenSample{np, nx, ny});
            reference.MoveTo(nx, ny, np);
        }
        canvas.GetStroke().Flush();
        canvas.GetStroke().Release();
    }
    const std::vector<ReferencePixel> expected = reference.Expected();
    // Counts pixels whose alpha is still that of the ground. More than 40 of the 1280 must differ,
    // or two nearly empty pages could agree and prove little.
    const std::size_t untouched = static_cast<std::size_t>(
        std::count_if(expected.begin(), expected.end(), [&](const ReferencePixel& p) {
            return std::lround(p.alpha) == (c.kind == Eraser ? 200 : 0);
        }));
    EXPECT_LT(untouched + 40, expected.size()) << "the strokes must paint a fair share";
    EXPECT_TRUE(SurfaceMatches(*canvas.GetLayer(0)->GetPicture(), expected, 2.0));
}

// The tips fall on both sides of the step rule: Pencil, Pen and the narrow WaterColor, whose 14
// tip is only 8 wide, use half steps, and the other three whole steps.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StrokeReferenceTest,
    ::testing::Values(StrokeCase{"Pencil", Pencil, {8, 2, 100, 100, 255, 60}},
                      StrokeCase{"SoftBrush", SoftBrush, {16, 4, 100, 50, 90, 20}},
                      StrokeCase{"NarrowWaterColor", WaterColor, {14, 3, 60, 100, 120, 30}},
                      StrokeCase{"FlatEasternBrush", EasternBrush, {12, 2, 150, 80, 200, 40}},
                      StrokeCase{"Pen", Pen, {5, 1, 100, 100, 255, 255}},
                      StrokeCase{"Eraser", Eraser, {12, 4, 100, 100, 120, 30}}),
    CaseName());

}  // namespace
}  // namespace tv
