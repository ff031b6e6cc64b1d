#include "canvas/StrokePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "canvas/AlphaRange.h"
#include "canvas/BrushKind.h"
#include "canvas/PenState.h"
#include "canvas/SegmentWalk.h"
#include "canvas/TileCapture.h"
#include "raster/DrawAgent.h"
#include "raster/Surface.h"

namespace tv {

namespace {

constexpr int kLabelAlpha = 250;
constexpr int kLabelHaloAlpha = 10;
// Painted dabs are anti-aliased and the eastern brush's halo reaches past the tip, so their
// rectangles get a margin; the eraser changes exactly its box.
constexpr int kPaintMargin = 4;
// How far the eastern brush's halo and the label's halo reach past their dab.
constexpr std::int64_t kHaloReach = 2;
// The label's halo is a 5 x 5 ellipse from 2 pixels before its point.
constexpr std::int64_t kLabelReach = 3;
// The rectangle's edges are held where its width, height and margins stay within int: a band
// around the picture far wider than anything a dab can change.
constexpr std::int64_t kDirtyBand = (std::int64_t{1} << 30) - 1;

// Dabs centred farther off the picture than half the largest tip, the halo and a pixel touch
// none of its pixels. The tip is taken a little larger than it is, for the rounding of sizes
// and positions in float, which grows with them.
WalkWindow PaintReach(const TipState& tip, const Surface& picture) {
    const double widest = std::max(tip.tipMaxWidth, tip.tipMaxHeight);
    const auto reach =
        static_cast<std::int64_t>(std::ceil(widest * (1 + 1e-6) / 2)) + kHaloReach + 1;
    return WalkWindow{-reach, -reach, picture.Width() + reach, picture.Height() + reach};
}

// An eraser box starts at the dab's left and top, moved to 0 when negative, and must end inside
// the picture: a dab right of or below the picture never erases, one left of or above it may.
WalkWindow EraseReach(const Surface& picture) {
    return WalkWindow{-WalkWindow::kUnbounded, -WalkWindow::kUnbounded, picture.Width(),
                      picture.Height()};
}

// Erasing the same box again changes nothing once every pixel in it is 0: alpha drops by alpha
// each time (a straight word with alpha equal to it keeps its colour bits once more), and an
// alpha of 0 only rounds the stored colour, once.
std::int64_t ErasesThatMatter(int alpha) { return alpha == 0 ? 1 : 255 / alpha + 2; }

// One edge of the rectangle handed back, truncated toward zero, held to int.
std::int64_t Edge(float value) {
    return ClampToRange(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

DirtyRect InBand(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                 const Surface& picture) {
    const std::int64_t high =
        std::max<std::int64_t>(kDirtyBand, std::max(picture.Width(), picture.Height()));
    const std::int64_t low = high - std::numeric_limits<int>::max();
    const auto hold = [&](std::int64_t edge) {
        return static_cast<int>(std::clamp(edge, low, high));
    };
    return DirtyRect{hold(left), hold(top), hold(right), hold(bottom)};
}

}  // namespace

void StrokePainter::UpdateTipState(const PenState& pen) {
    m_tip = TipState::FromBrush(pen, pressureScale);
}

void StrokePainter::BeforeWrite(const Surface& picture, const Rect& box) const {
    if (m_capture != nullptr) {
        m_capture->BeforeWrite(picture, box);
    }
}

Rect StrokePainter::StampDab(const PenState& pen, DrawAgent& agent, Surface& picture, float x,
                             float y, float width, float height) const {
    BeforeWrite(picture, pen.GetKind() == Eraser
                             ? DabPainter::EraseBox(picture, x, y, width, height)
                             : DabPainter::PaintReach(picture, pen.GetKind(), x, y, width, height));
    if (pen.GetKind() == Eraser) {
        return m_dabPainter.EraseDab(agent, picture, dabAlpha, x, y, width, height);
    }
    return m_dabPainter.PaintDab(agent, picture, pen.GetKind(), pen.GetColor(), dabAlpha, x, y,
                                 width, height);
}

Rect StrokePainter::PaintWalk(const PenState& pen, DrawAgent& agent, Surface& picture) {
    const WalkEnd from{pen.GetPrevPoint().x, pen.GetPrevPoint().y,
                       m_tip.PressurePercent(pen.GetPrevPressure())};
    const WalkEnd to{pen.GetPoint().x, pen.GetPoint().y, m_tip.PressurePercent(pen.GetPressure())};
    const SegmentWalk walk(from, to);
    if (!walk.HasDabs()) {
        return Rect{};
    }
    dabAlpha = AlphaRange::FromBrush(pen).At(walk.EndPercent());
    if (pen.GetKind() == Eraser) {
        return EraseWalk(walk, agent, picture);
    }
    Rect touched;
    walk.ForEachDab(
        m_tip,
        [&](const Dab& dab) {
            const Rect box = StampDab(pen, agent, picture, dab.x, dab.y, dab.width, dab.height);
            if (!box.IsEmpty()) {
                touched = touched.IsEmpty() ? box : UniteRects(touched, box);
            }
        },
        PaintReach(m_tip, picture));
    return touched;
}

// Every eraser dab left of or above the picture is pushed to its edge, so a far start gives
// long runs of dabs erasing one box. Erasing a box more often than ErasesThatMatter changes no
// byte, so each run is erased that often at most. Runs are found by the pushed box's corner,
// which moves one way along the walk while the tip keeps its size; a segment whose pressure
// changes along it is short and walked dab by dab.
Rect StrokePainter::EraseWalk(const SegmentWalk& walk, DrawAgent& agent, Surface& picture) const {
    const int perPixel = m_tip.StepsPerPixel();
    const StepRange steps = walk.StepsWithin(perPixel, EraseReach(picture));
    const std::int64_t repeats = walk.HasSteadyPressure() ? ErasesThatMatter(dabAlpha) : 1;
    const auto corner = [&](std::int64_t k) {
        const Dab dab = walk.DabAt(m_tip, k);
        const RectF box = DabPainter::PushedEraseBox(dab.x, dab.y, dab.width, dab.height);
        return std::pair{box.x, box.y};
    };
    Rect touched;
    for (std::int64_t k = steps.first; k <= steps.last;) {
        const std::int64_t end =
            walk.HasSteadyPressure() ? SegmentWalk::EndOfRun(steps, k, corner) : k;
        const Dab dab = walk.DabAt(m_tip, k);
        BeforeWrite(picture, DabPainter::EraseBox(picture, dab.x, dab.y, dab.width, dab.height));
        for (std::int64_t n = std::min(end - k + 1, repeats); n > 0; --n) {
            const Rect box = m_dabPainter.EraseDab(agent, picture, dabAlpha, dab.x, dab.y,
                                                   dab.width, dab.height);
            if (!box.IsEmpty()) {
                touched = touched.IsEmpty() ? box : UniteRects(touched, box);
            }
        }
        k = end + 1;
    }
    return touched;
}

DirtyRect StrokePainter::PaintSegment(bool first, PenState& pen, DrawAgent& agent,
                                      Surface& picture) {
    if (first) {
        UpdateTipState(pen);
    }
    const int percent = m_tip.PressurePercent(pen.GetPressure());
    const float width = m_tip.WidthAt(percent);
    const float height = m_tip.HeightAt(percent);
    dabAlpha = AlphaRange::FromBrush(pen).At(percent);

    const PagePoint point = pen.GetPoint();
    PagePoint low = point;
    PagePoint high = point;
    Rect touched;
    if (first) {
        touched =
            StampDab(pen, agent, picture, static_cast<float>(point.x), static_cast<float>(point.y),
                     static_cast<float>(m_tip.tipMinWidth), static_cast<float>(m_tip.tipMinHeight));
    } else {
        const PagePoint prev = pen.GetPrevPoint();
        low = PagePoint{std::min(prev.x, point.x), std::min(prev.y, point.y)};
        high = PagePoint{std::max(prev.x, point.x), std::max(prev.y, point.y)};
        touched = PaintWalk(pen, agent, picture);
    }

    // The rectangle spans both samples with the tip of the current pressure, truncated toward
    // zero. Dabs drawn at a higher pressure earlier in the segment, and eraser boxes pushed
    // inside at the page's left and top edges, can reach past it: the rectangle is widened to
    // hold every pixel that was actually changed, so the view never misses one.
    const std::int64_t margin = pen.GetKind() != Eraser ? kPaintMargin : 0;
    DirtyRect dirty = InBand(Edge(static_cast<float>(low.x) - width / 2) - margin,
                             Edge(static_cast<float>(low.y) - height / 2) - margin,
                             Edge(static_cast<float>(high.x) + width / 2) + margin,
                             Edge(static_cast<float>(high.y) + height / 2) + margin, picture);
    if (!touched.IsEmpty()) {
        dirty = ToDirtyRect(UniteRects(ToRect(dirty), touched));
    }
    return dirty;
}

DirtyRect StrokePainter::FlushSamples(PenState& pen, DrawAgent& agent, Surface& picture) {
    if (m_queuedCount < 2) {
        return DirtyRect{};
    }
    Rect united;
    for (int k = 0; k + 1 < m_queuedCount; ++k) {
        pen.SetPrevPoint(m_queue[k].x, m_queue[k].y);
        pen.SetPrevPressure(m_queue[k].pressure);
        pen.SetPoint(m_queue[k + 1].x, m_queue[k + 1].y);
        pen.SetPressure(m_queue[k + 1].pressure);
        const Rect segment = ToRect(PaintSegment(false, pen, agent, picture));
        united = k == 0 ? segment : UniteRects(united, segment);
    }
    KeepLastSample();
    return ToDirtyRect(united);
}

void StrokePainter::PaintLabelSegment(bool first, PenState& pen, DrawAgent& label) {
    dabAlpha = kLabelAlpha;
    const Color halo = WithAlpha(pen.GetColor(), kLabelHaloAlpha);
    const Color ink = WithAlpha(pen.GetColor(), kLabelAlpha);
    const Surface& target = *label.Target();
    const WalkWindow reach{-kLabelReach, -kLabelReach, target.Width() + kLabelReach,
                           target.Height() + kLabelReach};
    const PagePoint point = pen.GetPoint();
    if (first) {
        // A point this far off the label could not ink it; nearer, its corners stay in int.
        if (point.x >= reach.left && point.x <= reach.right && point.y >= reach.top &&
            point.y <= reach.bottom) {
            label.FillEllipseI(halo, point.x - 1, point.y - 1, 1, 1);
            label.FillEllipseI(ink, point.x, point.y, 1, 1);
        }
        return;
    }
    const PagePoint prev = pen.GetPrevPoint();
    const SegmentWalk walk(WalkEnd{prev.x, prev.y, 0}, WalkEnd{point.x, point.y, 0});
    walk.ForEachStep(1, walk.StepsWithin(1, reach), [&](float x, float y, std::int64_t) {
        const int column = static_cast<int>(x);
        const int row = static_cast<int>(y);
        label.FillEllipseI(halo, column - 2, row - 2, 5, 5);
        label.FillEllipseI(ink, column, row, 1, 1);
    });
}

void StrokePainter::FlushLabelSamples(PenState& pen, DrawAgent& label) {
    if (m_queuedCount < 2) {
        return;
    }
    for (int k = 0; k + 1 < m_queuedCount; ++k) {
        const PenSample& from = m_queue[k];
        const PenSample& to = m_queue[k + 1];
        if (from.x == to.x && from.y == to.y) {
            continue;
        }
        pen.SetPrevPoint(from.x, from.y);
        pen.SetPoint(to.x, to.y);
        PaintLabelSegment(false, pen, label);
    }
    KeepLastSample();
}

void StrokePainter::QueueSample(int x, int y, int pressure) {
    if (m_queuedCount >= kQueueCapacity) {
        return;
    }
    m_queue[m_queuedCount++] = PenSample{pressure, x, y};
}

void StrokePainter::SetQueuedSampleCount(int count) {
    m_queuedCount = std::clamp(count, 0, kQueueCapacity);
}

void StrokePainter::KeepLastSample() {
    m_queue[0] = m_queue[m_queuedCount - 1];
    m_queuedCount = 1;
}

}  // namespace tv
