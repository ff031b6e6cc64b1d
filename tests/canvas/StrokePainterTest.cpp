#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "canvas/Canvas.h"
#include "canvas/DabPainter.h"
#include "canvas/StrokePainter.h"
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

    // "" when every pixel that differs from before lies inside the rectangle, else the first
    // that does not.
    std::string FirstChangeOutside(const std::vector<Color>& before, const Rect& dirty) {
        const std::vector<Color> after = Pixels(Picture());
        for (int y = 0; y < Picture().Height(); ++y) {
            for (int x = 0; x < Picture().Width(); ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * Picture().Width() + x;
                const bool inside =
                    x >= dirty.x && x < dirty.Right() && y >= dirty.y && y < dirty.Bottom();
                if (before[at] != after[at] && !inside) {
                    return "pixel " + std::to_string(x) + "," + std::to_string(y) + " outside (" +
                           std::to_string(dirty.x) + ", " + std::to_string(dirty.y) + ", " +
                           std::to_string(dirty.width) + " x " + std::to_string(dirty.height) + ")";
                }
            }
        }
        return "";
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
            ASSERT_EQ(FirstChangeOutside(before, dirty), "") << "stroke " << round;
        }
        stroke.Release();
    }
}

// Tips and pressures at the ends of the int range once made the dirty rectangle's size overflow.
TEST_F(StrokeTest, ExtremeBrushValuesAndPointsKeepTheDirtyRectangleRight) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        int param;
        int pressure;
        unsigned scale;
        PagePoint end;
    };
    const Case cases[] = {
        {"largest values", kMax, kMax, std::numeric_limits<unsigned>::max(), {33, 25}},
        {"smallest values", kMin, kMin, 0, {33, 25}},
        {"largest tip, no pressure", kMax, 0, kScale, {40, 30}},
        {"largest tip off the page to the right", kMax, kScale, kScale, {200, 24}},
        {"largest tip off the page at the top", kMax, kScale, kScale, {32, -200}},
    };
    for (const Case& c : cases) {
        for (int kind = 0; kind <= 6; ++kind) {
            SCOPED_TRACE(std::string(c.name) + ", kind " + std::to_string(kind));
            canvas.GetPictureAgent(0)->Clear(MakeColor(255, 90, 90, 90));
            SetBrush(kind, c.param, c.param, c.param, c.param, c.param, c.param);
            stroke.SetPressureScale(c.scale);
            const std::vector<Color> before = Pixels(Picture());
            const Rect first = Down(32, 24, c.pressure);
            Move(c.end.x, c.end.y, c.pressure);
            const Rect dirty = UniteRects(first, stroke.Flush());
            stroke.Release();
            EXPECT_EQ(FirstChangeOutside(before, dirty), "");
            EXPECT_GE(dirty.x, 0);
            EXPECT_GE(dirty.y, 0);
            EXPECT_LE(dirty.Right(), Picture().Width());
            EXPECT_LE(dirty.Bottom(), Picture().Height());
        }
    }
}

// Far apart samples once overflowed the size of the rectangle around them.
TEST(StrokeSampleQueueTest, SamplesAtTheEndsOfTheIntRangeGiveARectangleOverAnyPage) {
    StrokePainter painter;
    painter.QueueSample(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0);
    painter.QueueSample(std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0);
    const Rect bounds = painter.QueuedBounds();
    constexpr int kLargePage = 1 << 20;
    EXPECT_LE(bounds.x, 0);
    EXPECT_LE(bounds.y, 0);
    EXPECT_GE(bounds.Right(), kLargePage);
    EXPECT_GE(bounds.Bottom(), kLargePage);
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

}  // namespace
}  // namespace tv
