/*
 * Paints the same random segment twice, once through StrokePainter and once dab by dab with the
 * plain EveryStepWalk, and requires identical pixels. Both pictures start from the same random
 * ground, and both paths use the tip state that the StrokePainter worked out, so a difference
 * comes from how the segment is walked or its dabs are applied. SegmentMaker supplies the
 * segments, with the round number choosing their sort. The changed pixels are also held against
 * the rectangle that PaintSegment returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "DrawTestSupport.h"
#include "EveryStepWalk.h"
#include "canvas/AlphaRange.h"
#include "canvas/BrushKind.h"
#include "canvas/DabPainter.h"
#include "canvas/PenState.h"
#include "canvas/StrokePainter.h"
#include "raster/DrawAgent.h"
#include "support/CaseName.h"

namespace tv {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
// Pressures are drawn from 0 to this value, which is also given to the painter as its full scale.
constexpr unsigned kScale = 1000;

// A layer picture with its anti-aliased, source-over agent.
struct Page {
    Page() : picture(MakeSurface(kWidth, kHeight, PixelFormat::PremultipliedArgb)) {
        agent = DrawAgent::Create(picture.get());
        agent->SetSmoothingMode(SmoothingMode::AntiAlias);
        agent->SetCompositingMode(CompositingMode::SourceOver);
    }

    // Declared before the agent, which is created from its raw pointer, so that the agent is
    // destroyed first.
    std::unique_ptr<Surface> picture;
    std::unique_ptr<DrawAgent> agent;
};

// The segment painted the way the engine once painted it: every dab of the reference walk
// through the same dab painter.
void PaintEveryStep(const PenState& pen, const TipState& tip, Page& page) {
    // The walk works in percent, so the pen's raw pressures go through the tip state first; the
    // tip must already have been updated from this pen.
    const EveryStepWalk walk(
        WalkEnd{pen.GetPrevPoint().x, pen.GetPrevPoint().y,
                tip.PressurePercent(pen.GetPrevPressure())},
        WalkEnd{pen.GetPoint().x, pen.GetPoint().y, tip.PressurePercent(pen.GetPressure())});
    // One alpha serves the whole segment, taken at the walk's end percent; the pressure along the
    // way changes the dab size but not the opacity.
    const int alpha = AlphaRange::FromBrush(pen).At(walk.EndPercent());
    const DabPainter painter;
    walk.ForEachDab(tip, [&](const Dab& dab) {
        if (pen.GetKind() == Eraser) {
            painter.EraseDab(*page.agent, *page.picture, alpha, dab.x, dab.y, dab.width,
                             dab.height);
        } else {
            painter.PaintDab(*page.agent, *page.picture, pen.GetKind(), pen.GetColor(), alpha,
                             dab.x, dab.y, dab.width, dab.height);
        }
    });
}

struct Segment {
    PagePoint from;
    PagePoint to;
};

// Segments that cross the page, graze one of its edges with the rim of their dabs, run just
// outside it, or come from far left of it (where every eraser dab is pushed onto the page).
class SegmentMaker {
public:
    explicit SegmentMaker(unsigned seed) : m_random(seed) {}

    // The round picks one of four sorts in turn. Half of the segments are then reversed, and a
    // third have x and y exchanged, which turns flat segments into steep ones and moves those
    // along the top edge to the left edge.
    Segment Make(int round, int maxTip) {
        Segment segment = Pick(round % 4, maxTip);
        if (Between(0, 1) == 1) {
            std::swap(segment.from, segment.to);
        }
        if (Between(0, 2) == 0) {
            segment.from = PagePoint{segment.from.y, segment.from.x};
            segment.to = PagePoint{segment.to.y, segment.to.x};
        }
        return segment;
    }

    // Both limits are included. Each call advances the shared generator, so adding or reordering
    // calls changes the segments that follow.
    int Between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }

private:
    Segment Pick(int category, int maxTip) {
        // Half the largest tip and two pixels more, about where a dab stops touching the page.
        // With tip 33 it is 18, so the grazing sort runs at y from -21 to -15, or from 63 to 69
        // below the page.
        const int rim = maxTip / 2 + 2;
        switch (category) {
            case 0:
                // The braces fix the order of the draws from left to right, which plain function
                // arguments would not.
                return Segment{{Between(-1500, -rim), Between(-200, 250)},
                               {Between(kWidth + rim, 1500), Between(-200, 250)}};
            case 1: {
                const int y = Between(0, 1) == 0 ? Between(-rim - 3, -rim + 3)
                                                 : Between(kHeight + rim - 3, kHeight + rim + 3);
                return Segment{{Between(-900, 20), y}, {Between(40, 900), y + Between(-2, 2)}};
            }
            case 2: {
                const int y = Between(0, 1) == 0 ? Between(-rim - 12, -rim - 1)
                                                 : Between(kHeight + rim + 1, kHeight + rim + 12);
                return Segment{{Between(-600, 600), y}, {Between(-600, 600), y + Between(-9, 9)}};
            }
            default:
                return Segment{{Between(-3000, -100), Between(-300, 100)},
                               {Between(0, kWidth), Between(0, kHeight)}};
        }
    }

    std::mt19937 m_random;
};

struct KindCase {
    const char* name;
    int kind;
};

class SegmentWalkComparisonTest : public ::testing::TestWithParam<KindCase> {};

// The engine walks only what can reach the page and erases each pushed box only as often as
// it can matter; on random segments of every sort, over a random ground, it leaves the same
// bytes as painting every step, and every changed pixel lies in the rectangle it hands back.
TEST_P(SegmentWalkComparisonTest, LeavesTheBytesOfPaintingEveryStep) {
    // Each kind gets its own sequence of segments, while the seed of the ground is the same for
    // every kind.
    SegmentMaker maker(1000u + static_cast<unsigned>(GetParam().kind));
    std::mt19937 ground(77);
    // The Between calls below index these arrays with fixed limits, so a changed length needs a
    // changed limit.
    const int tips[] = {3, 8, 10, 11, 16, 33};
    const int ratios[] = {50, 100, 137, 180};
    const int opacities[] = {1, 4, 60, 255};
    for (int round = 0; round < 160; ++round) {
        PenState pen;
        pen.SetKind(GetParam().kind);
        const int maxTip = tips[maker.Between(0, 5)];
        const int transparency = opacities[maker.Between(0, 3)];
        // The entries stand in the order of the SetParam indices, and there must be at least
        // kBrushParamCount of them. The second is drawn from 1 up to the first and the sixth from
        // 1 up to the fifth, so neither exceeds its partner.
        const int params[] = {maxTip,
                              maker.Between(1, maxTip),
                              ratios[maker.Between(0, 3)],
                              maker.Between(0, 1) == 0 ? 30 : 100,
                              transparency,
                              maker.Between(1, transparency)};
        for (int index = 0; index < kBrushParamCount; ++index) {
            pen.SetParam(index, params[index]);
        }
        pen.SetColor(MakeColor(255, 200, 40, 90));
        const Segment segment = maker.Make(round, maxTip);
        pen.SetPrevPoint(segment.from.x, segment.from.y);
        pen.SetPrevPressure(maker.Between(0, static_cast<int>(kScale)));
        pen.SetPoint(segment.to.x, segment.to.y);
        pen.SetPressure(maker.Between(0, static_cast<int>(kScale)));

        Page engine;
        Page everyStep;
        FillRandomly(*engine.picture, ground);
        for (int y = 0; y < kHeight; ++y) {
            // Copied row by row, so that nothing is assumed about how one row follows another in
            // memory.
            std::copy_n(engine.picture->ScanLine(y), kWidth, everyStep.picture->ScanLine(y));
        }
        const std::vector<std::uint32_t> before = Bytes(*engine.picture);

        StrokePainter painter;
        painter.SetPressureScale(kScale);
        // Has to come after the pen's parameters and pressures are set and before the segment is
        // painted, because the reference below reads this tip state too.
        painter.UpdateTipState(pen);
        const Rect dirty = ToRect(painter.PaintSegment(false, pen, *engine.agent, *engine.picture));
        PaintEveryStep(pen, painter.GetTipState(), everyStep);

        const std::vector<std::uint32_t> got = Bytes(*engine.picture);
        const std::vector<std::uint32_t> want = Bytes(*everyStep.picture);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * kWidth + x;
                ASSERT_EQ(got[at], want[at])
                    << "round " << round << " pixel " << x << "," << y << " segment ("
                    << segment.from.x << ", " << segment.from.y << ") to (" << segment.to.x << ", "
                    << segment.to.y << ") tip " << maxTip;
                // The check goes one way: the rectangle may hold unchanged pixels, but a changed
                // pixel outside it is an error. Right and Bottom are exclusive.
                if (got[at] != before[at]) {
                    ASSERT_TRUE(x >= dirty.x && x < dirty.Right() && y >= dirty.y &&
                                y < dirty.Bottom())
                        << "round " << round << " pixel " << x << "," << y;
                }
            }
        }
    }
}

// EmptySlot is run as well; like the other kinds that are not the eraser, it goes through PaintDab
// in the reference.
INSTANTIATE_TEST_SUITE_P(Kinds, SegmentWalkComparisonTest,
                         ::testing::Values(KindCase{"Pencil", Pencil},
                                           KindCase{"SoftBrush", SoftBrush},
                                           KindCase{"EasternBrush", EasternBrush},
                                           KindCase{"Pen", Pen}, KindCase{"Eraser", Eraser},
                                           KindCase{"EmptySlot", EmptySlot}),
                         CaseName());

}  // namespace
}  // namespace tv
