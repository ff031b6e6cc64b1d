#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "canvas/Canvas.h"
#include "canvas/UndoRecord.h"
#include "raster/Surface.h"
#include "support/CaseName.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kScale = 1000;

struct Point {
    int x;
    int y;
};

class StrokeUndoTest : public ::testing::Test {
protected:
    explicit StrokeUndoTest(unsigned undoDepth = 10) : canvas(prompter) {
        canvas.Init(kWidth, kHeight, 2, undoDepth);
        EXPECT_TRUE(canvas.AddLayer());
        stroke.SetPressureScale(kScale);
        EXPECT_TRUE(stroke.GetSnapshot().CreateImage(kWidth, kHeight, nullptr));
        EXPECT_TRUE(stroke.GetSnapshot().CreateAgent());
        SetBrush(SoftBrush, 12, 4, 200);
    }

    void SetBrush(int kind, int maxTip, int minTip, int transparency) {
        PenState& pen = canvas.GetPenState();
        pen.SetKind(kind);
        const int params[] = {maxTip, minTip, 100, 100, transparency, 0};
        for (int index = 0; index < kBrushParamCount; ++index) {
            pen.SetParam(index, params[index]);
        }
    }

    // A whole stroke through the samples, flushed after each move as the view does; the union of
    // the areas the painting calls handed back.
    Rect Paint(std::initializer_list<Point> points) {
        auto point = points.begin();
        Rect painted = stroke.Press(PenSample{kScale, point->x, point->y});
        for (++point; point != points.end(); ++point) {
            stroke.Sample(PenSample{kScale, point->x, point->y});
            const Rect segment = stroke.Flush();
            if (!segment.IsEmpty()) {
                painted = painted.IsEmpty() ? segment : UniteRects(painted, segment);
            }
        }
        return painted;
    }

    Surface& Picture() { return *canvas.GetLayer(0)->GetPicture(); }
    UndoHistory& History() { return *canvas.GetUndoHistory(); }

    const UndoRecord& LastRecord() {
        UndoRecord* record = History().Undo();
        EXPECT_NE(record, nullptr);
        History().Redo();
        return *record;
    }

    static Rect AreaOf(const UndoRecord& record) {
        return Rect{record.GetX(), record.GetY(), record.GetBeforePicture()->Width(),
                    record.GetBeforePicture()->Height()};
    }

    // What undo does with a paint step: the old pixels go back in place.
    void PutBack(const UndoRecord& record) {
        DrawAgent& agent = *canvas.GetPictureAgent(record.GetLayerIndex());
        agent.SetCompositingMode(CompositingMode::SourceCopy);
        agent.DrawImage(*record.GetBeforePicture(), record.GetX(), record.GetY());
        agent.SetCompositingMode(CompositingMode::SourceOver);
    }

    std::vector<Color> Pixels() {
        std::vector<Color> pixels;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                pixels.push_back(Picture().GetPixel(x, y));
            }
        }
        return pixels;
    }

    ScriptedPrompter prompter;
    Canvas canvas;
    Stroke& stroke = canvas.GetStroke();
};

TEST_F(StrokeUndoTest, EachStepCoversExactlyWhatItsOwnStrokePainted) {
    const std::vector<Color> blank = Pixels();
    const Rect first = Paint({{10, 10}, {20, 12}, {24, 20}});
    EXPECT_TRUE(stroke.Release());
    EXPECT_EQ(AreaOf(LastRecord()), first);
    PutBack(*History().Undo());
    EXPECT_EQ(Pixels(), blank);

    // The next stroke, after that undo, is a step of its own and covers only itself.
    const Rect second = Paint({{50, 40}, {55, 42}});
    EXPECT_TRUE(stroke.Release());
    ASSERT_EQ(History().GetUndoCount(), 1);
    EXPECT_EQ(History().GetRedoCount(), 0) << "the new stroke drops what Redo could bring back";
    EXPECT_EQ(AreaOf(LastRecord()), second);
    PutBack(*History().Undo());
    EXPECT_EQ(Pixels(), blank);
}

// Whatever the kind, the pressure and the edges crossed, a step's "before" pixels are the layer's
// pixels from before its stroke and its "after" pixels those after it, and nothing changed
// outside its area. The snapshot starts empty, so every area it holds was copied by the stroke
// itself before painting there (the eraser's boxes pushed inside at the left and top edges
// included).
TEST_F(StrokeUndoTest, StepsHoldTheOldAndNewPixelsOfRandomStrokes) {
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> coordinate(-30, 94);
    std::uniform_int_distribution<int> pressure(0, kScale);
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_int_distribution<int> tip(1, 40);
    for (int x = 0; x < kWidth; x += 3) {
        canvas.GetPictureAgent(0)->FillRectangleI(MakeColor(255, x * 4, 90, 200), x, 0, 2, kHeight);
    }
    for (int round = 0; round < 80; ++round) {
        SetBrush(kind(random), tip(random), 1, 255);
        const std::unique_ptr<Surface> before =
            Picture().CloneRegion(Rect{0, 0, kWidth, kHeight}, PixelFormat::Argb);
        stroke.Press(PenSample{pressure(random), coordinate(random), coordinate(random)});
        for (int sample = 0; sample < 5; ++sample) {
            stroke.Sample(PenSample{pressure(random), coordinate(random), coordinate(random)});
            if (sample % 2 == 1) {
                stroke.Flush();
            }
        }
        stroke.Flush();
        const std::unique_ptr<Surface> after =
            Picture().CloneRegion(Rect{0, 0, kWidth, kHeight}, PixelFormat::Argb);
        if (!stroke.Release()) {
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    ASSERT_EQ(after->GetPixel(x, y), before->GetPixel(x, y))
                        << "round " << round << ": painted without a step at " << x << "," << y;
                }
            }
            continue;
        }
        const UndoRecord& record = LastRecord();
        const Rect area = AreaOf(record);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool inside =
                    x >= area.x && x < area.Right() && y >= area.y && y < area.Bottom();
                if (!inside) {
                    ASSERT_EQ(after->GetPixel(x, y), before->GetPixel(x, y))
                        << "round " << round << ": changed outside the step at " << x << "," << y;
                    continue;
                }
                ASSERT_EQ(record.GetBeforePicture()->GetPixel(x - area.x, y - area.y),
                          before->GetPixel(x, y))
                    << "round " << round << ": old pixel lost at " << x << "," << y;
                ASSERT_EQ(record.GetAfterPicture()->GetPixel(x - area.x, y - area.y),
                          after->GetPixel(x, y))
                    << "round " << round << ": new pixel wrong at " << x << "," << y;
            }
        }
    }
}

TEST_F(StrokeUndoTest, AStrokeFromOutsideThePagePaintsOnceItEntersAndUndoesWhole) {
    const std::vector<Color> blank = Pixels();
    EXPECT_EQ(stroke.Press(PenSample{kScale, -10, 20}), Rect{}) << "nothing painted off the page";
    EXPECT_EQ(stroke.GetQueuedSampleCount(), 0);
    stroke.Sample(PenSample{kScale, -5, 20});
    EXPECT_EQ(stroke.Flush(), Rect{});
    stroke.Sample(PenSample{kScale, 30, 20});
    EXPECT_FALSE(stroke.Flush().IsEmpty());
    EXPECT_NE(Picture().GetPixel(10, 20), 0u);
    EXPECT_TRUE(stroke.Release());
    PutBack(*History().Undo());
    EXPECT_EQ(Pixels(), blank);
}

TEST_F(StrokeUndoTest, SamplesWithoutAPressPaintNothing) {
    const std::vector<Color> blank = Pixels();
    stroke.Sample(PenSample{kScale, 10, 10});
    stroke.Sample(PenSample{kScale, 40, 30});
    EXPECT_EQ(stroke.Flush(), Rect{});
    Paint({{10, 10}, {20, 10}});
    stroke.Release();
    stroke.Sample(PenSample{kScale, 30, 30});
    stroke.Sample(PenSample{kScale, 50, 30});
    EXPECT_EQ(stroke.Flush(), Rect{}) << "the released stroke went on painting";
    EXPECT_EQ(Picture().GetPixel(40, 30), 0u);
    EXPECT_FALSE(stroke.Release());
}

TEST_F(StrokeUndoTest, APressWhoseReleaseWasLostEndsThePreviousStrokeAsItsOwnStep) {
    const Rect first = Paint({{10, 10}, {20, 12}});
    const Rect second = Paint({{40, 30}, {50, 34}});
    EXPECT_EQ(History().GetUndoCount(), 1);
    EXPECT_TRUE(stroke.Release());
    EXPECT_EQ(History().GetUndoCount(), 2);
    EXPECT_EQ(AreaOf(*History().Undo()), second);
    EXPECT_EQ(AreaOf(*History().Undo()), first);
}

TEST_F(StrokeUndoTest, DabAlphaFollowsTheBrushFromSegmentToSegmentWhileTheTipStaysFixed) {
    SetBrush(SoftBrush, 12, 4, 200);
    Paint({{10, 10}, {30, 10}});
    EXPECT_EQ(stroke.GetDabAlpha(), 200);
    SetBrush(SoftBrush, 30, 4, 90);
    stroke.Sample(PenSample{kScale, 50, 10});
    stroke.Flush();
    EXPECT_EQ(stroke.GetDabAlpha(), 90) << "the alpha limits are the working brush's";
    EXPECT_EQ(stroke.GetTipState().tipMaxWidth, 12u) << "the tip is the press's";
    stroke.Release();
}

TEST_F(StrokeUndoTest, GrowingThePageEndsTheStrokeAsAStepAndResetDropsIt) {
    Paint({{10, 10}, {20, 12}});
    ASSERT_TRUE(canvas.GrowPage(10, 10));
    EXPECT_FALSE(stroke.IsActive());
    EXPECT_EQ(History().GetUndoCount(), 1);

    Paint({{10, 10}, {20, 12}});
    canvas.Reset();
    EXPECT_FALSE(stroke.IsActive());
    EXPECT_EQ(stroke.GetQueuedSampleCount(), 0);
    EXPECT_EQ(History().GetUndoCount(), 0);
}

class NoUndoStrokeTest : public StrokeUndoTest {
protected:
    NoUndoStrokeTest() : StrokeUndoTest(0) {}
};

TEST_F(NoUndoStrokeTest, WithUndoDepth0StrokesPaintButMakeNoStep) {
    Paint({{10, 10}, {40, 30}});
    EXPECT_FALSE(stroke.Release());
    EXPECT_NE(Picture().GetPixel(25, 20), 0u);
    EXPECT_EQ(History().GetUndoCount(), 0);
}

TEST_F(StrokeUndoTest, WithoutASnapshotPictureStrokesMakeNoStep) {
    stroke.GetSnapshot().Release();
    Paint({{10, 10}, {40, 30}});
    EXPECT_FALSE(stroke.Release());
    EXPECT_EQ(History().GetUndoCount(), 0);
}

struct ClipCase {
    const char* name;
    Rect in;
    Rect out;
};

class ClipToPageTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipToPageTest, MovesNegativeOriginsThenCutsAtTheFarEdges) {
    EXPECT_EQ(Stroke::ClipToPage(GetParam().in, 100, 50), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Rects, ClipToPageTest,
    ::testing::Values(ClipCase{"Inside", {10, 10, 5, 5}, {10, 10, 5, 5}},
                      ClipCase{"SticksOutRight", {95, 0, 10, 5}, {95, 0, 5, 5}},
                      ClipCase{"SticksOutBottom", {0, 48, 5, 10}, {0, 48, 5, 2}},
                      ClipCase{"StartsLeftKeepsWidth", {-5, 3, 10, 10}, {0, 3, 10, 10}},
                      ClipCase{"StartsLeftThenCutRight", {-5, 0, 103, 4}, {0, 0, 100, 4}},
                      ClipCase{"StartsAbove", {2, -8, 4, 4}, {2, 0, 4, 4}}),
    CaseName());

}  // namespace
}  // namespace tv
