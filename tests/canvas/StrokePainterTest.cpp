#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "canvas/Canvas.h"
#include "canvas/DabPainter.h"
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
        canvas.SetPressureScale(kScale);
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

    DirtyRect Down(int x, int y, int pressure) {
        PenState& pen = canvas.GetPenState();
        pen.SetPoint(x, y);
        pen.SetPressure(pressure);
        pen.CommitPressure();
        pen.CommitPoint();
        canvas.QueueSample(x, y, pressure);
        return canvas.PaintSegment(true);
    }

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
    EXPECT_EQ(canvas.GetDabAlpha(), 180);
    canvas.QueueSample(30, 12, kScale);
    canvas.QueueSample(50, 30, kScale);
    canvas.FlushSamples();
    EXPECT_EQ(canvas.GetDabAlpha(), 180);
    EXPECT_EQ(canvas.GetTipState().WidthAt(canvas.GetTipState().PressurePercent(kScale)), 12.0f);
}

TEST_F(StrokeTest, SegmentOpacityComesFromTheEndAlongTheWalk) {
    SetBrush(SoftBrush, 12, 2, 100, 100, 200, 0);
    Down(40, 10, kScale);
    canvas.QueueSample(10, 10, 0);
    canvas.FlushSamples();
    // Walked from x = 10 to x = 40: the end at x = 40 has full pressure.
    EXPECT_EQ(canvas.GetDabAlpha(), 200);
}

TEST_F(StrokeTest, FlushNeedsTwoSamplesAndKeepsTheLast) {
    SetBrush(SoftBrush, 12, 2, 100, 100, 200, 0);
    EXPECT_EQ(canvas.FlushSamples(), (DirtyRect{0, 0, 0, 0}));
    Down(5, 5, kScale);
    EXPECT_EQ(canvas.FlushSamples(), (DirtyRect{0, 0, 0, 0}));
    canvas.QueueSample(20, 5, kScale);
    canvas.QueueSample(20, 30, kScale);
    const DirtyRect dirty = canvas.FlushSamples();
    EXPECT_LE(dirty.left, 5 - 6);
    EXPECT_LE(dirty.top, 5 - 6);
    EXPECT_GE(dirty.right, 20 + 6);
    EXPECT_GE(dirty.bottom, 30 + 6);
    EXPECT_EQ(canvas.GetQueuedSampleCount(), 1);
    const PagePoint point = canvas.GetPenState().GetPoint();
    EXPECT_EQ(point, (PagePoint{20, 30}));
    canvas.SetQueuedSampleCount(0);
    EXPECT_EQ(canvas.GetQueuedSampleCount(), 0);
}

TEST_F(StrokeTest, SegmentWithEqualEndsStampsNothingButReturnsItsRectangle) {
    SetBrush(SoftBrush, 12, 2, 100, 100, 200, 0);
    Down(30, 20, kScale);
    const std::vector<Color> before = Pixels(Picture());
    canvas.QueueSample(30, 20, kScale);
    // Tip 12 around (30, 20), widened by 4 on every side.
    EXPECT_EQ(canvas.FlushSamples(), (DirtyRect{20, 10, 40, 30}));
    EXPECT_EQ(Pixels(Picture()), before);
}

TEST_F(StrokeTest, QueueDropsThe129thSample) {
    for (int k = 0; k < 129; ++k) {
        canvas.QueueSample(k, 2 * k, 7);
    }
    EXPECT_EQ(canvas.GetQueuedSampleCount(), 128);
    SetBrush(SoftBrush, 12, 2, 100, 100, 200, 0);
    canvas.FlushSamples();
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
    for (int stroke = 0; stroke < 60; ++stroke) {
        canvas.GetPictureAgent(0)->Clear(MakeColor(255, 90, 90, 90));
        SetBrush(kind(random), 40, 2, 100, 100, 255, 10);
        const int startX = coordinate(random);
        const int startY = coordinate(random);
        Down(startX, startY, pressure(random));
        for (int sample = 0; sample < 3; ++sample) {
            std::vector<Color> before = Pixels(Picture());
            canvas.QueueSample(coordinate(random), coordinate(random), pressure(random));
            const DirtyRect dirty = canvas.FlushSamples();
            const std::vector<Color> after = Pixels(Picture());
            for (int y = 0; y < Picture().Height(); ++y) {
                for (int x = 0; x < Picture().Width(); ++x) {
                    const std::size_t at = static_cast<std::size_t>(y) * Picture().Width() + x;
                    if (before[at] != after[at]) {
                        ASSERT_TRUE(x >= dirty.left && x < dirty.right && y >= dirty.top &&
                                    y < dirty.bottom)
                            << "stroke " << stroke << " pixel " << x << "," << y << " outside ("
                            << dirty.left << ", " << dirty.top << ", " << dirty.right << ", "
                            << dirty.bottom << ")";
                    }
                }
            }
        }
        canvas.SetQueuedSampleCount(0);
    }
}

class LabelTest : public StrokeTest {
protected:
    void LabelDown(int x, int y) {
        PenState& pen = canvas.GetPenState();
        pen.SetPoint(x, y);
        pen.SetPressure(100);
        pen.CommitPressure();
        pen.CommitPoint();
        canvas.QueueSample(x, y, 100);
        canvas.PaintLabelSegment(true);
    }

    const Surface& Label() { return *canvas.GetLayer(0)->GetLabel(); }
};

TEST_F(LabelTest, FirstTouchInksOnePixelOverAFaintNeighbour) {
    canvas.GetPenState().SetColor(MakeColor(255, 0, 0, 0));
    LabelDown(50, 30);
    EXPECT_EQ(canvas.GetDabAlpha(), 250);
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
    canvas.QueueSample(20, 20, 100);
    canvas.QueueSample(40, 28, 100);
    canvas.FlushLabelSamples();
    EXPECT_EQ(canvas.GetQueuedSampleCount(), 1);
    const std::vector<Color> withRepeat = Pixels(Label());

    canvas.GetLabelAgent(0)->Clear(MakeColor(255, 255, 255, 255));
    canvas.SetQueuedSampleCount(0);
    LabelDown(20, 20);
    canvas.QueueSample(40, 28, 100);
    canvas.FlushLabelSamples();
    EXPECT_EQ(Pixels(Label()), withRepeat);
    EXPECT_NE(Label().GetPixel(30, 24), MakeColor(255, 255, 255, 255));
}

}  // namespace
}  // namespace tv
