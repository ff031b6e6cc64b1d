#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "canvas/Canvas.h"
#include "canvas/DabPainter.h"
#include "canvas/UndoApplier.h"
#include "raster/Surface.h"
#include "support/CaseName.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

constexpr unsigned kScale = 1024;

class StrokeTest : public ::testing::Test {
protected:
    StrokeTest() : canvas(prompter) {
        canvas.Init(64, 48, 4, 10);
        EXPECT_TRUE(canvas.AddLayer());
        canvas.GetStroke().SetPressureScale(kScale);
    }

    void SetBrush(int kind, int maxTip, int minTip, int ratio, int hardness, int transparency,
                  int minAlpha) {
        PenState& pen = canvas.GetPenState();
        pen.SetKind(kind);
        const int params[] = {maxTip, minTip, ratio, hardness, transparency, minAlpha};
        for (int index = 0; index < kBrushParamCount; ++index) {
            pen.SetParam(index, params[index]);
        }
    }

    Rect Down(int x, int y, int pressure) { return stroke.Press(PenSample{pressure, x, y}); }
    void Move(int x, int y, int pressure) { stroke.Sample(PenSample{pressure, x, y}); }

    Surface& Picture() { return *canvas.GetLayer(0)->GetPicture(); }

    std::vector<Color> Pixels(const Surface& surface) const {
        std::vector<Color> pixels;
        for (int y = 0; y < surface.Height(); ++y) {
            for (int x = 0; x < surface.Width(); ++x) {
                pixels.push_back(surface.GetPixel(x, y));
            }
        }
        return pixels;
    }

    ScriptedPrompter prompter;
    Canvas canvas;
    Stroke& stroke = canvas.GetStroke();
};

TEST_F(StrokeTest, FirstDabHasTheMinimumTipWhateverThePressure) {
    SetBrush(SoftBrush, 30, 4, 100, 100, 255, 255);
    Down(32, 24, kScale);
    const Surface& picture = Picture();
    EXPECT_GT(AlphaOf(picture.GetPixel(32, 24)), 200);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const double dx = x + 0.5 - 32;
            const double dy = y + 0.5 - 24;
            if (std::sqrt(dx * dx + dy * dy) > 2.0 + 0.75) {
                ASSERT_EQ(picture.GetPixel(x, y), 0u) << x << "," << y;
            }
        }
    }
}

TEST_F(StrokeTest, MouseStrokeAtHardness100PaintsAtFullOpacity) {
    SetBrush(Pencil, 12, 2, 100, 100, 180, 30);
    Down(10, 10, kScale);
    EXPECT_EQ(stroke.GetDabAlpha(), 180);
    Move(30, 12, kScale);
    Move(50, 30, kScale);
    stroke.Flush();
    EXPECT_EQ(stroke.GetDabAlpha(), 180);
    EXPECT_EQ(stroke.GetTipState().WidthAt(stroke.GetTipState().PressurePercent(kScale)), 12.0f);
}

TEST_F(StrokeTest, SegmentOpacityComesFromTheEndAlongTheWalk) {
    SetBrush(SoftBrush, 12, 2, 100, 100, 200, 0);
    Down(40, 10, kScale);
    Move(10, 10, 0);
    stroke.Flush();
    // Walked from x = 10 to x = 40: the end at x = 40 has full pressure.
    EXPECT_EQ(stroke.GetDabAlpha(), 200);
}

TEST_F(StrokeTest, FlushNeedsTwoSamplesAndKeepsTheLast) {
    SetBrush(SoftBrush, 12, 2, 100, 100, 200, 0);
    EXPECT_EQ(stroke.Flush(), Rect{});
    Down(5, 5, kScale);
    EXPECT_EQ(stroke.Flush(), Rect{});
    Move(20, 5, kScale);
    Move(20, 30, kScale);
    // Reaches 6 past both ends, cut at the page's top-left corner.
    const Rect dirty = stroke.Flush();
    EXPECT_EQ(dirty.x, 0);
    EXPECT_EQ(dirty.y, 0);
    EXPECT_GE(dirty.Right(), 20 + 6);
    EXPECT_GE(dirty.Bottom(), 30 + 6);
    EXPECT_EQ(stroke.GetQueuedSampleCount(), 1);
    const PagePoint point = canvas.GetPenState().GetPoint();
    EXPECT_EQ(point, (PagePoint{20, 30}));
    stroke.Release();
    EXPECT_EQ(stroke.GetQueuedSampleCount(), 0);
}

TEST_F(StrokeTest, SegmentWithEqualEndsStampsNothingButReturnsItsRectangle) {
    SetBrush(SoftBrush, 12, 2, 100, 100, 200, 0);
    Down(30, 20, kScale);
    const std::vector<Color> before = Pixels(Picture());
    Move(30, 20, kScale);
    // Tip 12 around (30, 20), widened by 4 on every side.
    EXPECT_EQ(stroke.Flush(), (Rect{20, 10, 20, 20}));
    EXPECT_EQ(Pixels(Picture()), before);
}

TEST_F(StrokeTest, QueueDropsThe129thSample) {
    SetBrush(SoftBrush, 12, 2, 100, 100, 200, 0);
    Down(0, 0, 7);
    for (int k = 1; k < 129; ++k) {
        Move(k, 2 * k, 7);
    }
    EXPECT_EQ(stroke.GetQueuedSampleCount(), 128);
    stroke.Flush();
    EXPECT_EQ(canvas.GetPenState().GetPoint(), (PagePoint{127, 254}));
}

struct KindAlphaCase {
    const char* name;
    int kind;
    int mainAlpha;
};

class KindAlphaTest : public ::testing::TestWithParam<KindAlphaCase> {};

TEST_P(KindAlphaTest, DabAlpha200) {
    EXPECT_EQ(DabPainter::MainDabAlpha(GetParam().kind, 200), GetParam().mainAlpha);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindAlphaTest,
                         ::testing::Values(KindAlphaCase{"Pencil", Pencil, 100},
                                           KindAlphaCase{"SoftBrush", SoftBrush, 200},
                                           KindAlphaCase{"WaterColor", WaterColor, 200},
                                           KindAlphaCase{"EasternBrush", EasternBrush, 100},
                                           KindAlphaCase{"Pen", Pen, 50},
                                           KindAlphaCase{"EmptySlot", EmptySlot, 40},
                                           KindAlphaCase{"Unknown", 42, 40}),
                         CaseName());

TEST_F(StrokeTest, EasternBrushLaysAHaloUnderTheDab) {
    EXPECT_EQ(DabPainter::HaloAlpha(200), 10);
    DabPainter painter;
    painter.PaintDab(*canvas.GetPictureAgent(0), Picture(), EasternBrush, MakeColor(255, 0, 0, 255),
                     200, 32, 24, 10, 10);
    // Inside the halo (radius 7) but off the tip (radius 5): only the halo's alpha.
    EXPECT_EQ(Picture().GetPixel(32 + 5, 24), MakeColor(10, 0, 0, 255));
    // At the centre the tip's 100 lies over the halo's 10: 100 + 10 * (1 - 100 / 255) = 106.
    EXPECT_NEAR(AlphaOf(Picture().GetPixel(31, 23)), 106, 1);
    EXPECT_EQ(Picture().GetPixel(32 + 8, 24), 0u);
}

struct EraseCase {
    const char* name;
    int alphaBefore;
    int dabAlpha;
    int alphaAfter;
};

class EraserArithmeticTest : public StrokeTest, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(EraserArithmeticTest, AlphaDropsByTheDabAlphaWithTheColourKept) {
    const EraseCase& c = GetParam();
    canvas.GetPictureAgent(0)->Clear(MakeColor(c.alphaBefore, 200, 100, 50));
    DabPainter painter;
    painter.EraseDab(*canvas.GetPictureAgent(0), Picture(), c.dabAlpha, 20, 20, 10, 10);
    const Color erased = Picture().GetPixel(20, 20);
    EXPECT_EQ(AlphaOf(erased), c.alphaAfter);
    if (c.alphaAfter == 0) {
        EXPECT_EQ(erased, 0u);
    } else {
        // The page stores premultiplied pixels, so the colour comes back within rounding.
        EXPECT_NEAR(RedOf(erased), 200, 3);
        EXPECT_NEAR(GreenOf(erased), 100, 3);
        EXPECT_NEAR(BlueOf(erased), 50, 3);
    }
    EXPECT_EQ(AlphaOf(Picture().GetPixel(30, 20)), c.alphaBefore) << "outside the box";
}

INSTANTIATE_TEST_SUITE_P(Cases, EraserArithmeticTest,
                         ::testing::Values(EraseCase{"AboveDabAlpha", 150, 100, 50},
                                           EraseCase{"BelowDabAlpha", 80, 100, 0},
                                           EraseCase{"EqualToDabAlpha", 100, 100, 0},
                                           EraseCase{"ZeroDabAlpha", 90, 0, 90},
                                           EraseCase{"Opaque", 255, 255, 0}),
                         CaseName());

TEST_F(StrokeTest, EraserBoxIsTheWholeRectangleNotAnEllipse) {
    canvas.GetPictureAgent(0)->Clear(MakeColor(255, 10, 20, 30));
    DabPainter painter;
    const Rect box =
        painter.EraseDab(*canvas.GetPictureAgent(0), Picture(), 255, 20.5f, 20.5f, 8.6f, 6.2f);
    // left 16.2 and top 17.4 truncate to 16 and 17; the sizes truncate to 8 and 6.
    EXPECT_EQ(box, (Rect{16, 17, 8, 6}));
    for (int y = 10; y < 30; ++y) {
        for (int x = 10; x < 30; ++x) {
            const bool inside = x >= 16 && x < 24 && y >= 17 && y < 23;
            ASSERT_EQ(AlphaOf(Picture().GetPixel(x, y)), inside ? 0 : 255) << x << "," << y;
        }
    }
}

TEST_F(StrokeTest, EraserNearTheEdges) {
    canvas.GetPictureAgent(0)->Clear(MakeColor(255, 10, 20, 30));
    DabPainter painter;
    const std::vector<Color> before = Pixels(Picture());
    // Centred 2 pixels from the right edge with width 10: crosses the edge, skipped whole.
    EXPECT_TRUE(
        painter.EraseDab(*canvas.GetPictureAgent(0), Picture(), 255, 62, 24, 10, 10).IsEmpty());
    EXPECT_TRUE(
        painter.EraseDab(*canvas.GetPictureAgent(0), Picture(), 255, 30, 46, 10, 10).IsEmpty());
    EXPECT_EQ(Pixels(Picture()), before);
    // At the left and top edges the box is pushed inside and keeps its size.
    EXPECT_EQ(painter.EraseDab(*canvas.GetPictureAgent(0), Picture(), 255, 2, 1, 10, 10),
              (Rect{0, 0, 10, 10}));
    EXPECT_EQ(AlphaOf(Picture().GetPixel(9, 9)), 0);
    EXPECT_EQ(AlphaOf(Picture().GetPixel(10, 9)), 255);
}

// Every pixel a stroke changes lies inside the rectangle handed back, for every kind, with
// pressure rising and falling and strokes running off every edge.
TEST_F(StrokeTest, ChangedPixelsLieInsideTheDirtyRectangle) {
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> coordinate(-20, 84);
    std::uniform_int_distribution<int> pressure(0, kScale);
    std::uniform_int_distribution<int> kind(0, 6);
    for (int round = 0; round < 60; ++round) {
        canvas.GetPictureAgent(0)->Clear(MakeColor(255, 90, 90, 90));
        SetBrush(kind(random), 40, 2, 100, 100, 255, 10);
        const int startX = coordinate(random);
        const int startY = coordinate(random);
        Down(startX, startY, pressure(random));
        for (int sample = 0; sample < 3; ++sample) {
            std::vector<Color> before = Pixels(Picture());
            Move(coordinate(random), coordinate(random), pressure(random));
            const Rect dirty = stroke.Flush();
            const std::vector<Color> after = Pixels(Picture());
            for (int y = 0; y < Picture().Height(); ++y) {
                for (int x = 0; x < Picture().Width(); ++x) {
                    const std::size_t at = static_cast<std::size_t>(y) * Picture().Width() + x;
                    if (before[at] != after[at]) {
                        ASSERT_TRUE(x >= dirty.x && x < dirty.Right() && y >= dirty.y &&
                                    y < dirty.Bottom())
                            << "stroke " << round << " pixel " << x << "," << y << " outside ("
                            << dirty.x << ", " << dirty.y << ", " << dirty.width << " x "
                            << dirty.height << ")";
                    }
                }
            }
        }
        stroke.Release();
    }
}

struct FarCase {
    const char* name;
    int kind;
    PagePoint from;
    PagePoint to;
    // A short segment along the same line, on the same grid of dab centres, reaching well past
    // the page on both sides.
    PagePoint nearFrom;
    PagePoint nearTo;
};

class FarStrokeSegmentTest : public StrokeTest, public ::testing::WithParamInterface<FarCase> {
protected:
    // Paints one segment at full pressure on a fresh ground; returns what it changed, cut to
    // the page.
    Rect PaintOnGround(PagePoint from, PagePoint to) {
        canvas.GetPictureAgent(0)->Clear(MakeColor(230, 40, 120, 200));
        PenState& pen = canvas.GetPenState();
        painter.SetPressureScale(kScale);
        painter.UpdateTipState(pen);
        pen.SetPrevPoint(from.x, from.y);
        pen.SetPrevPressure(kScale);
        pen.SetPoint(to.x, to.y);
        pen.SetPressure(kScale);
        const DirtyRect dirty =
            painter.PaintSegment(false, pen, *canvas.GetPictureAgent(0), Picture());
        EXPECT_LE(std::int64_t{dirty.right} - dirty.left, INT_MAX);
        EXPECT_LE(std::int64_t{dirty.bottom} - dirty.top, INT_MAX);
        return Stroke::ClipToPage(ToRect(dirty), Picture().Width(), Picture().Height());
    }

    StrokePainter painter;
};

// Regression: a segment between the limits of int walked all of its 2^33 steps (the headless
// tool ran for minutes) and overflowed on the way. Only the part that can reach the page counts:
// it paints the bytes, and hands back the rectangle, of a short segment over the same part. The
// eraser's dabs left of the page are all pushed onto its edge; the far segment has billions of
// them, the near one hundreds, and both erase that box bare.
TEST_P(FarStrokeSegmentTest, PaintsWhatAShortSegmentOverThePagePaints) {
    const FarCase& c = GetParam();
    SetBrush(c.kind, 9, 2, 100, 100, 120, 40);
    const Rect nearArea = PaintOnGround(c.nearFrom, c.nearTo);
    const std::vector<Color> nearPixels = Pixels(Picture());
    const Rect farArea = PaintOnGround(c.from, c.to);
    EXPECT_EQ(Pixels(Picture()), nearPixels);
    EXPECT_EQ(farArea, nearArea);
    EXPECT_NE(nearPixels, std::vector<Color>(nearPixels.size(), Picture().GetPixel(63, 0)))
        << "the segment must change the page";
}

INSTANTIATE_TEST_SUITE_P(
    IntLimits, FarStrokeSegmentTest,
    ::testing::Values(
        FarCase{"Across", Pencil, {INT_MIN, 20}, {INT_MAX, 20}, {-300, 20}, {400, 20}},
        FarCase{"Down", SoftBrush, {30, INT_MAX}, {30, INT_MIN}, {30, 300}, {30, -300}},
        FarCase{"Diagonal",
                EasternBrush,
                {INT_MIN, INT_MIN},
                {INT_MAX, INT_MAX},
                {-300, -300},
                {400, 400}},
        FarCase{"EraserAcross", Eraser, {INT_MIN, 20}, {INT_MAX, 20}, {-300, 20}, {400, 20}},
        FarCase{
            "EraserFromAboveLeft", Eraser, {INT_MIN, INT_MIN}, {40, 40}, {-300, -300}, {40, 40}}),
    CaseName());

struct LimitCase {
    const char* name;
    bool first;
    PagePoint from;
    PagePoint to;
    int maxTip;
    int ratio;
};

class IntLimitTest : public StrokeTest, public ::testing::WithParamInterface<LimitCase> {};

// Regression: the rectangle's edges overflowed for points near the limits of int and for a tip
// of INT_MAX, which a brush file can hold (the sanitizer build reports any such overflow). The
// rectangle keeps its edges in order with a size that fits in int, and cut to the page it lies
// on the page.
TEST_P(IntLimitTest, DirtyRectangleStaysInIntAndOnThePage) {
    const LimitCase& c = GetParam();
    for (const int kind : {Pencil, EasternBrush, Eraser}) {
        SetBrush(kind, c.maxTip, 1, c.ratio, 100, 200, 10);
        StrokePainter painter;
        painter.SetPressureScale(kScale);
        PenState& pen = canvas.GetPenState();
        pen.SetPrevPoint(c.from.x, c.from.y);
        pen.SetPrevPressure(kScale / 3);
        pen.SetPoint(c.to.x, c.to.y);
        pen.SetPressure(kScale);
        painter.UpdateTipState(pen);
        const DirtyRect dirty =
            painter.PaintSegment(c.first, pen, *canvas.GetPictureAgent(0), Picture());
        ASSERT_LE(dirty.left, dirty.right) << kind;
        ASSERT_LE(dirty.top, dirty.bottom) << kind;
        ASSERT_LE(std::int64_t{dirty.right} - dirty.left, INT_MAX) << kind;
        ASSERT_LE(std::int64_t{dirty.bottom} - dirty.top, INT_MAX) << kind;
        const Rect area = Stroke::ClipToPage(ToRect(dirty), Picture().Width(), Picture().Height());
        if (!area.IsEmpty()) {
            EXPECT_GE(area.x, 0) << kind;
            EXPECT_GE(area.y, 0) << kind;
            EXPECT_LE(area.Right(), Picture().Width()) << kind;
            EXPECT_LE(area.Bottom(), Picture().Height()) << kind;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntLimitTest,
    ::testing::Values(
        LimitCase{"FirstDabAtTheHighCorner", true, {0, 0}, {INT_MAX, INT_MAX}, 12, 100},
        LimitCase{"FirstDabAtTheLowCorner", true, {0, 0}, {INT_MIN, INT_MIN}, 12, 100},
        LimitCase{
            "NearTheHighCorner", false, {INT_MAX - 3, INT_MAX - 5}, {INT_MAX, INT_MAX}, 12, 100},
        LimitCase{
            "NearTheLowCorner", false, {INT_MIN, INT_MIN}, {INT_MIN + 4, INT_MIN + 2}, 12, 100},
        LimitCase{"AcrossBothLimits", false, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, 12, 100},
        LimitCase{"WidestTipFirstDab", true, {0, 0}, {30, 20}, INT_MAX, 100},
        LimitCase{"WidestTipOnThePage", false, {10, 10}, {30, 20}, INT_MAX, 100},
        LimitCase{
            "WidestFlatTipNearTheHighLimit", false, {INT_MAX - 9, 5}, {INT_MAX, 5}, INT_MAX, 150},
        LimitCase{"WidestNarrowTipFarDown", false, {5, INT_MAX - 9}, {5, INT_MAX}, INT_MAX, 50}),
    CaseName());

// A brush of INT_MAX tip paints every dab over the whole page; the stroke's rectangle is the page.
TEST_F(StrokeTest, WidestTipPaintsTheWholePage) {
    SetBrush(SoftBrush, INT_MAX, INT_MAX, 100, 100, 255, 255);
    EXPECT_EQ(Down(20, 20, kScale), (Rect{0, 0, 64, 48}));
    Move(25, 22, kScale);
    EXPECT_EQ(stroke.Flush(), (Rect{0, 0, 64, 48}));
    EXPECT_EQ(Picture().GetPixel(0, 0), MakeColor(255, 0, 0, 0));
    EXPECT_EQ(Picture().GetPixel(63, 47), MakeColor(255, 0, 0, 0));
    stroke.Release();
}

// Regression: the area copied for undo before a segment paints was worked out with the tip held
// to 2^20, so a larger tip reaching the page from samples far off it painted pixels whose old
// values were never copied.
TEST_F(StrokeTest, LargeTipFromFarOffThePageIsCopiedForUndoBeforeItPaints) {
    const Color ground = MakeColor(255, 10, 200, 30);
    canvas.GetPictureAgent(0)->Clear(ground);
    SetBrush(SoftBrush, 1 << 23, 1 << 23, 100, 100, 255, 255);
    Down(-(1 << 21) - 10, 20, kScale);
    Move(-(1 << 21) - 10, 20, kScale);
    Move(-(1 << 21), 20, kScale);
    EXPECT_EQ(stroke.Flush(), (Rect{0, 0, 64, 48}));
    ASSERT_EQ(Picture().GetPixel(30, 20), MakeColor(255, 0, 0, 0)) << "the dabs cover the page";
    ASSERT_TRUE(stroke.Release());
    UndoApplier(canvas).ApplyUndo();
    EXPECT_EQ(Picture().GetPixel(30, 20), ground);
    EXPECT_EQ(Picture().GetPixel(0, 0), ground);
}

class LabelTest : public StrokeTest {
protected:
    void LabelDown(int x, int y) { stroke.PressLabel(PenSample{100, x, y}); }

    const Surface& Label() { return *canvas.GetLayer(0)->GetLabel(); }
};

TEST_F(LabelTest, FirstTouchInksOnePixelOverAFaintNeighbour) {
    canvas.GetPenState().SetColor(MakeColor(255, 0, 0, 0));
    LabelDown(50, 30);
    EXPECT_EQ(stroke.GetDabAlpha(), 250);
    const double quarterPi = std::atan(1.0);
    const Color ink = Label().GetPixel(50, 30);
    EXPECT_EQ(AlphaOf(ink), 255);
    EXPECT_NEAR(RedOf(ink), 255 * (1 - 250 / 255.0 * quarterPi), 1.0);
    EXPECT_NEAR(RedOf(Label().GetPixel(49, 29)), 255 * (1 - 10 / 255.0 * quarterPi), 1.0);
    EXPECT_EQ(Label().GetPixel(51, 31), MakeColor(255, 255, 255, 255));
}

TEST_F(LabelTest, SamplesAtTheSamePointAreSkipped) {
    canvas.GetPenState().SetColor(MakeColor(255, 0, 0, 200));
    LabelDown(20, 20);
    Move(20, 20, 100);
    Move(40, 28, 100);
    stroke.FlushLabel();
    EXPECT_EQ(stroke.GetQueuedSampleCount(), 1);
    stroke.ReleaseLabel();
    const std::vector<Color> withRepeat = Pixels(Label());

    canvas.GetLabelAgent(0)->Clear(MakeColor(255, 255, 255, 255));
    LabelDown(20, 20);
    Move(40, 28, 100);
    stroke.FlushLabel();
    EXPECT_EQ(Pixels(Label()), withRepeat);
    EXPECT_NE(Label().GetPixel(30, 24), MakeColor(255, 255, 255, 255));
}

// Regression: handwriting from the limits of int overflowed and walked every step; it inks the
// label's row and nothing else.
TEST_F(LabelTest, SegmentBetweenTheIntLimitsInksTheRowAcross) {
    canvas.GetPenState().SetColor(MakeColor(255, 0, 0, 0));
    const Color paper = MakeColor(255, 255, 255, 255);
    LabelDown(INT_MIN, 30);
    EXPECT_EQ(Label().GetPixel(0, 30), paper);
    Move(INT_MAX, 30, 100);
    stroke.FlushLabel();
    stroke.ReleaseLabel();
    for (int x = 0; x < Label().Width(); ++x) {
        ASSERT_NE(Label().GetPixel(x, 30), paper) << x;
    }
    EXPECT_EQ(Label().GetPixel(90, 20), paper);
}

}  // namespace
}  // namespace tv
