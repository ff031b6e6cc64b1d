/*
 * Builds one synthetic pen stroke with its brush and offers it in two forms. Prepare gives a
 * canvas the brush and the pressure scale, which Paint relies on but does not set, so Prepare
 * comes first; Paint then feeds the samples through the canvas's stroke. Dabs needs no canvas: it
 * works out a list of dabs from the same samples and brush, for other libraries to draw.
 */
#include "StrokeFixture.h"

#include <cmath>
#include <numbers>

#include "canvas/AlphaRange.h"
#include "canvas/BrushKind.h"
#include "canvas/Canvas.h"
#include "canvas/DabPainter.h"
#include "canvas/SegmentWalk.h"
#include "canvas/StrokePainter.h"
#include "canvas/TipState.h"

namespace tv {

namespace {

// "Large Soft Brush": a soft brush of 20 to 45 pixels, full size from half the pressure range,
// alpha 20 throughout.
constexpr int kBrushKind = SoftBrush;
constexpr int kBrushParams[kBrushParamCount] = {45, 20, 100, 50, 20, 20};
constexpr Color kBrushColor = MakeColor(255, 40, 90, 200);

constexpr double kWaveCount = 3;
constexpr double kPressureWaves = 5;

}  // namespace

StrokeFixture::StrokeFixture(int pageSize) {
    const double margin = 40;
    const double across = pageSize - 2 * margin;
    // The wave swings 0.4 of the page to either side of the middle: on a 1000 pixel page y runs
    // from about 100 to 900.
    const double amplitude = pageSize * 0.4;
    m_samples.reserve(kSampleCount);
    for (int k = 0; k < kSampleCount; ++k) {
        // Dividing by the count less one brings t to exactly 1 at the last sample, so the stroke
        // ends at the right margin.
        const double t = static_cast<double>(k) / (kSampleCount - 1);
        const double x = margin + across * t;
        const double y =
            pageSize / 2.0 + amplitude * std::sin(2 * std::numbers::pi * kWaveCount * t);
        // From a fifth of the scale to the full scale and back.
        const double pressure =
            kPressureScale * (0.6 + 0.4 * std::sin(2 * std::numbers::pi * kPressureWaves * t));
        m_samples.push_back(PenSample{static_cast<int>(std::lround(pressure)),
                                      static_cast<int>(std::lround(x)),
                                      static_cast<int>(std::lround(y))});
    }
    m_brush.SetKind(kBrushKind);
    for (int index = 0; index < kBrushParamCount; ++index) {
        m_brush.SetParam(index, kBrushParams[index]);
    }
    m_brush.SetColor(kBrushColor);
}

void StrokeFixture::Prepare(Canvas& canvas) const {
    PenState& pen = canvas.GetPenState();
    pen.SetKind(m_brush.GetKind());
    for (int index = 0; index < kBrushParamCount; ++index) {
        pen.SetParam(index, m_brush.GetParam(index));
    }
    pen.SetColor(m_brush.GetColor());
    canvas.GetStroke().SetPressureScale(kPressureScale);
}

long long StrokeFixture::Paint(Canvas& canvas) const {
    const auto area = [](const Rect& painted) {
        // The width is widened before multiplying, so the product is formed in long long.
        return static_cast<long long>(painted.width) * painted.height;
    };
    Stroke& stroke = canvas.GetStroke();
    long long checksum = area(stroke.Press(m_samples.front()));
    for (std::size_t k = 1; k < m_samples.size(); ++k) {
        // The check comes before the sample is added, so a queue at its capacity is flushed first
        // and Sample is not called on a full one.
        if (stroke.GetQueuedSampleCount() == StrokePainter::kQueueCapacity) {
            checksum += area(stroke.Flush());
        }
        stroke.Sample(m_samples[k]);
    }
    checksum += area(stroke.Flush());
    stroke.Release();
    return checksum;
}

std::vector<DabSpec> StrokeFixture::Dabs() const {
    const TipState tip = TipState::FromBrush(m_brush, kPressureScale);
    const AlphaRange alpha = AlphaRange::FromBrush(m_brush);
    const Color color = m_brush.GetColor();
    const int kind = m_brush.GetKind();
    std::vector<DabSpec> dabs;
    // The press dab has the tip's minimum size whatever the pressure; only its alpha follows the
    // first sample.
    const PenSample& first = m_samples.front();
    const int firstAlpha = alpha.At(tip.PressurePercent(first.pressure));
    dabs.push_back(DabSpec{static_cast<float>(first.x), static_cast<float>(first.y),
                           static_cast<float>(tip.tipMinWidth),
                           static_cast<float>(tip.tipMinHeight),
                           WithAlpha(color, DabPainter::MainDabAlpha(kind, firstAlpha))});
    for (std::size_t k = 1; k < m_samples.size(); ++k) {
        const PenSample& from = m_samples[k - 1];
        const PenSample& to = m_samples[k];
        const SegmentWalk walk(WalkEnd{from.x, from.y, tip.PressurePercent(from.pressure)},
                               WalkEnd{to.x, to.y, tip.PressurePercent(to.pressure)});
        // One colour serves the whole segment: its alpha comes from the percentage at the walk's
        // end, while position and size are taken from each dab.
        const Color dabColor =
            WithAlpha(color, DabPainter::MainDabAlpha(kind, alpha.At(walk.EndPercent())));
        walk.ForEachDab(tip, [&](const Dab& dab) {
            dabs.push_back(DabSpec{dab.x, dab.y, dab.width, dab.height, dabColor});
        });
    }
    return dabs;
}

}  // namespace tv
