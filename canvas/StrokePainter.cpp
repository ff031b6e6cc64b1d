#include "canvas/StrokePainter.h"

#include <algorithm>

#include "canvas/AlphaRange.h"
#include "canvas/BrushKind.h"
#include "canvas/PenState.h"
#include "canvas/SegmentWalk.h"
#include "canvas/TileCapture.h"
#include "raster/DrawAgent.h"

namespace tv {

namespace {

constexpr int kLabelAlpha = 250;
constexpr int kLabelHaloAlpha = 10;
// Painted dabs are anti-aliased and the eastern brush's halo reaches past the tip, so their
// rectangles get a margin; the eraser changes exactly its box.
constexpr int kPaintMargin = 4;

}  // namespace

void StrokePainter::UpdateTipState(const PenState& pen) {
    m_tip = TipState::FromBrush(pen, pressureScale);
}

Rect StrokePainter::StampDab(const PenState& pen, DrawAgent& agent, Surface& picture, float x,
                             float y, float width, float height) const {
    if (m_capture != nullptr) {
        m_capture->BeforeWrite(picture,
                               pen.GetKind() == Eraser
                                   ? DabPainter::EraseBox(picture, x, y, width, height)
                                   : DabPainter::PaintReach(pen.GetKind(), x, y, width, height));
    }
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
    if (walk.HasDabs()) {
        dabAlpha = AlphaRange::FromBrush(pen).At(walk.EndPercent());
    }
    Rect touched;
    walk.ForEachDab(m_tip, [&](const Dab& dab) {
        const Rect box = StampDab(pen, agent, picture, dab.x, dab.y, dab.width, dab.height);
        if (!box.IsEmpty()) {
            touched = touched.IsEmpty() ? box : UniteRects(touched, box);
        }
    });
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
    Rect dirty{static_cast<int>(static_cast<float>(low.x) - width / 2),
               static_cast<int>(static_cast<float>(low.y) - height / 2), 0, 0};
    dirty.width = static_cast<int>(static_cast<float>(high.x) + width / 2) - dirty.x;
    dirty.height = static_cast<int>(static_cast<float>(high.y) + height / 2) - dirty.y;
    if (pen.GetKind() != Eraser) {
        dirty = Rect{dirty.x - kPaintMargin, dirty.y - kPaintMargin, dirty.width + 2 * kPaintMargin,
                     dirty.height + 2 * kPaintMargin};
    }
    if (!touched.IsEmpty()) {
        dirty = UniteRects(dirty, touched);
    }
    return ToDirtyRect(dirty);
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
    const PagePoint point = pen.GetPoint();
    if (first) {
        label.FillEllipseI(halo, point.x - 1, point.y - 1, 1, 1);
        label.FillEllipseI(ink, point.x, point.y, 1, 1);
        return;
    }
    const PagePoint prev = pen.GetPrevPoint();
    const SegmentWalk walk(WalkEnd{prev.x, prev.y, 0}, WalkEnd{point.x, point.y, 0});
    walk.ForEachStep(1.0f, [&](float x, float y, int) {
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
