/*
 * Checks that undo and redo of strokes restore the stored pixels byte for byte and that a step
 * keeps only tiles its own stroke touched. The fixture drives strokes as press, samples and
 * flushes, and leaves the release to the test, because the release makes the undo step and its
 * result tells whether there was one. Tests take snapshots of the raw page, move through the
 * history with the undo applier and compare. Others end a stroke by other means, such as layer
 * commands, page growth, reset, undo or a second press, and check the number of steps left. The
 * last group covers how a rectangle is clipped to the page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "canvas/Canvas.h"
#include "canvas/UndoApplier.h"
#include "canvas/UndoRecord.h"
#include "canvas/UndoTiles.h"
#include "raster/MemoryBudget.h"
#include "raster/Surface.h"
#include "support/CaseName.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

// Sides no tile side divides, so that the last column and row of tiles are cut by the page.
constexpr int kWidth = 67;
constexpr int kHeight = 49;
// Samples at this pressure are at full pressure, since the fixture sets it as the stroke's
// pressure scale.
constexpr int kScale = 1000;

struct Point {
    int x;
    int y;
};

class StrokeUndoTest : public ::testing::Test {
protected:
    // Derived fixtures pass another undo depth, because the depth is fixed when the canvas is
    // initialised.
    explicit StrokeUndoTest(unsigned undoDepth = 10) : canvas(prompter) {
        canvas.Init(kWidth, kHeight, 2, undoDepth);
        EXPECT_TRUE(canvas.AddLayer());
        stroke.SetPressureScale(kScale);
        SetBrush(SoftBrush, 12, 4, 200);
    }

    // Ratio and hardness are 100 and the least alpha is 0, so the tip is round and full pressure
    // gives exactly the transparency as dab alpha.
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
            // Empty areas are left out, so the union is built only from segments that reported an
            // area.
            if (!segment.IsEmpty()) {
                painted = painted.IsEmpty() ? segment : UniteRects(painted, segment);
            }
        }
        return painted;
    }

    Surface& Picture(int layer = 0) { return *canvas.GetLayer(layer)->GetPicture(); }
    UndoHistory& History() { return *canvas.GetUndoHistory(); }

    // Steps the history back to reach its newest record and forward again, so the counts end as
    // they were. The reference is good only while the history keeps that record.
    const UndoRecord& LastRecord() {
        UndoRecord* record = History().Undo();
        EXPECT_NE(record, nullptr);
        History().Redo();
        return *record;
    }

    // Where the step's stroke began painting, and the tiles it keeps.
    static PagePoint CornerOf(const UndoRecord& record) {
        return PagePoint{record.GetX(), record.GetY()};
    }
    static Rect TilesOf(const UndoRecord& record) {
        const UndoTiles* tiles = record.GetPictureTiles();
        // A record without picture tiles gives an empty rectangle.
        return tiles != nullptr ? tiles->Bounds() : Rect{};
    }

    UndoEffect Undo() { return UndoApplier(canvas).ApplyUndo(); }
    UndoEffect Redo() { return UndoApplier(canvas).ApplyRedo(); }

    // The stored bytes, premultiplied as they are: undo must give back these exactly.
    std::vector<std::uint32_t> Bytes(int layer = 0) {
        const Surface& picture = Picture(layer);
        std::vector<std::uint32_t> bytes;
        for (int y = 0; y < picture.Height(); ++y) {
            // Rows are copied one by one at the picture's current size, so snapshots also work
            // after the page has grown.
            bytes.insert(bytes.end(), picture.ScanLine(y), picture.ScanLine(y) + picture.Width());
        }
        return bytes;
    }

    // Colours as GetPixel reports them, over the fixture's starting page size only; for exact
    // comparisons use the stored bytes.
    std::vector<Color> Pixels() {
        std::vector<Color> pixels;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                pixels.push_back(Picture().GetPixel(x, y));
            }
        }
        return pixels;
    }

    // The prompter must come before the canvas, which is constructed with it, and the stroke
    // reference after the canvas it is taken from: members are initialised in this order.
    ScriptedPrompter prompter;
    Canvas canvas;
    Stroke& stroke = canvas.GetStroke();
};

// The smallest rectangle of whole tiles of this side holding the area, cut to the page.
Rect TileAligned(const Rect& area, int side) {
    // Division rounds the origin down to a tile line, and adding side - 1 rounds the far edge up.
    // With side 16, x from 20 to 50 becomes 16 to 64, while a right edge of 67 rounds to 80 and is
    // cut back to 67. The origin must not be negative, as the division would then round the wrong
    // way.
    const int x = area.x / side * side;
    const int y = area.y / side * side;
    const int right = std::min((area.Right() + side - 1) / side * side, kWidth);
    const int bottom = std::min((area.Bottom() + side - 1) / side * side, kHeight);
    return Rect{x, y, right - x, bottom - y};
}

TEST_F(StrokeUndoTest, EachStepKeepsOnlyTheTilesOfWhatItsOwnStrokePainted) {
    const std::vector<std::uint32_t> blank = Bytes();
    const Rect first = Paint({{10, 10}, {20, 12}, {24, 20}});
    EXPECT_TRUE(stroke.Release());
    const UndoRecord& record = LastRecord();
    EXPECT_EQ(CornerOf(record), (PagePoint{first.x, first.y}));
    const int side = record.GetPictureTiles()->GetTileSide();
    const Rect tiles = TilesOf(record);
    // Uniting with the tiles and getting the same rectangle back means that they lie inside it.
    // Fewer tiles than the painted area would span are accepted.
    EXPECT_EQ(UniteRects(tiles, TileAligned(first, side)), TileAligned(first, side))
        << "a tile kept outside the painted area";
    EXPECT_EQ(Undo(), UndoEffect::Pixels);
    EXPECT_EQ(Bytes(), blank);

    // The next stroke, after that undo, is a step of its own and keeps only its own tiles.
    const Rect second = Paint({{50, 40}, {55, 42}});
    EXPECT_TRUE(stroke.Release());
    // The first stroke's step was undone, so only the second counts.
    ASSERT_EQ(History().GetUndoCount(), 1);
    EXPECT_EQ(History().GetRedoCount(), 0) << "the new stroke drops what Redo could bring back";
    EXPECT_EQ(CornerOf(LastRecord()), (PagePoint{second.x, second.y}));
    const Rect secondTiles = TileAligned(second, side);
    EXPECT_EQ(UniteRects(TilesOf(LastRecord()), secondTiles), secondTiles)
        << "the new step kept tiles of the undone stroke";
    Undo();
    EXPECT_EQ(Bytes(), blank);
}

// Whatever the kind, the pressure and the edges crossed (the page's and the tiles'), undo gives
// back the very bytes from before the stroke and redo those after it, round after round on top of
// what the earlier rounds left.
TEST_F(StrokeUndoTest, UndoAndRedoOfRandomStrokesGiveBackTheExactBytes) {
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> coordinate(-30, kWidth + 30);
    std::uniform_int_distribution<int> pressure(0, kScale);
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_int_distribution<int> tip(1, 40);
    // Stripes two columns wide with a blank one between give a ground whose alpha climbs from 0 to
    // 198. Translucent premultiplied pixels lose precision when converted to straight colours and
    // back, so restoring them exactly is a stricter test than an opaque ground.
    for (int x = 0; x < kWidth; x += 3) {
        canvas.GetPictureAgent(0)->FillRectangleI(MakeColor(x * 3, x * 4, 90, 200), x, 0, 2,
                                                  kHeight);
    }
    for (int round = 0; round < 120; ++round) {
        SetBrush(kind(random), tip(random), 1, 255);
        const std::vector<std::uint32_t> before = Bytes();
        // Braces evaluate the random draws from left to right, so a seed gives the same samples
        // with any conforming compiler.
        stroke.Press(PenSample{pressure(random), coordinate(random), coordinate(random)});
        for (int sample = 0; sample < 5; ++sample) {
            stroke.Sample(PenSample{pressure(random), coordinate(random), coordinate(random)});
            // Flushes after the second and fourth samples and leaves the fifth to the flush below,
            // so a flush has to paint several queued segments as well as single ones.
            if (sample % 2 == 1) {
                stroke.Flush();
            }
        }
        stroke.Flush();
        const std::vector<std::uint32_t> after = Bytes();
        // A release that makes no step is right only if the stroke changed nothing, for instance
        // when it stayed off the page.
        if (!stroke.Release()) {
            ASSERT_EQ(after, before) << "round " << round << ": painted without a step";
            continue;
        }
        Undo();
        ASSERT_EQ(Bytes(), before) << "round " << round << ": undo did not give back the old bytes";
        Redo();
        ASSERT_EQ(Bytes(), after) << "round " << round << ": redo did not give back the new bytes";
    }
}

// Overlapping strokes of every kind, undone one by one to the start and redone to the end: each
// step comes back exactly, so the tiles of one step never carry another's pixels.
TEST_F(StrokeUndoTest, AChainOfOverlappingStepsUndoesAndRedoesStateByState) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-10, kWidth + 10);
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_int_distribution<int> tip(2, 30);
    // The ground is translucent and covers the whole page, so eraser strokes have something to
    // remove.
    canvas.GetPictureAgent(0)->FillRectangleI(MakeColor(180, 20, 200, 60), 0, 0, kWidth, kHeight);
    std::vector<std::vector<std::uint32_t>> states{Bytes()};
    // Ten strokes are as many as the fixture's undo depth holds. One more could push out the
    // oldest step, and the walk back to the first state would fail.
    for (int step = 0; step < 10; ++step) {
        SetBrush(kind(random), tip(random), 1, 255);
        Paint({{coordinate(random), coordinate(random)},
               {coordinate(random), coordinate(random)},
               {coordinate(random), coordinate(random)}});
        // A stroke without a step adds no state, so the index of a state equals the number of
        // steps behind it.
        if (stroke.Release()) {
            states.push_back(Bytes());
        }
    }
    for (std::size_t state = states.size() - 1; state > 0; --state) {
        Undo();
        ASSERT_EQ(Bytes(), states[state - 1]) << "undo back to state " << state - 1;
    }
    for (std::size_t state = 1; state < states.size(); ++state) {
        Redo();
        ASSERT_EQ(Bytes(), states[state]) << "redo up to state " << state;
    }
}

struct EdgeStroke {
    const char* name;
    int kind;
    // Used as both the largest and the smallest tip, so the width does not depend on pressure.
    int tip;
    std::vector<Point> points;
};

class EdgeStrokeTest : public StrokeUndoTest, public ::testing::WithParamInterface<EdgeStroke> {};

// Strokes along and across the lines between tiles and along the page's edges, where a tile is cut
// by the page and eraser boxes are pushed inside or skipped.
TEST_P(EdgeStrokeTest, UndoesToTheExactBytes) {
    canvas.GetPictureAgent(0)->FillRectangleI(MakeColor(200, 10, 120, 240), 0, 0, kWidth, kHeight);
    const std::vector<std::uint32_t> before = Bytes();
    SetBrush(GetParam().kind, GetParam().tip, GetParam().tip, 255);
    auto point = GetParam().points.begin();
    stroke.Press(PenSample{kScale, point->x, point->y});
    for (++point; point != GetParam().points.end(); ++point) {
        stroke.Sample(PenSample{kScale, point->x, point->y});
        stroke.Flush();
    }
    const std::vector<std::uint32_t> after = Bytes();
    // Without this check a stroke that missed the page would pass, since there would be nothing to
    // restore.
    ASSERT_NE(after, before) << "the stroke painted nothing";
    ASSERT_TRUE(stroke.Release());
    Undo();
    EXPECT_EQ(Bytes(), before);
    Redo();
    EXPECT_EQ(Bytes(), after);
}

// The eraser cases sit on the limits of its box rule. A 10 wide box centred at (62, 44) ends
// exactly at 67 and 49 and still erases, while at (67, 49) it would cross the edge and is skipped.
// A 20 wide box centred at (2, 2) is pushed to the corner and covers 0 to 19.
INSTANTIATE_TEST_SUITE_P(
    Strokes, EdgeStrokeTest,
    ::testing::Values(
        EdgeStroke{"PencilAlongATileLine", Pencil, 3, {{0, 8}, {kWidth, 8}}},
        EdgeStroke{"PencilDownATileLine", Pencil, 3, {{16, 0}, {16, kHeight}}},
        EdgeStroke{"BrushAcrossTileCorners", SoftBrush, 17, {{0, 0}, {32, 32}, {64, 0}}},
        EdgeStroke{"BrushAlongTheRightEdge", SoftBrush, 12, {{kWidth, 0}, {kWidth, kHeight}}},
        EdgeStroke{"BrushAlongTheBottomEdge", EasternBrush, 9, {{0, kHeight}, {kWidth, kHeight}}},
        EdgeStroke{"BrushAroundTheCorners",
                   SoftBrush,
                   25,
                   {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}, {0, 0}}},
        EdgeStroke{"EraserPushedInAtTheLeftAndTop", Eraser, 20, {{0, 30}, {2, 2}, {40, 0}}},
        EdgeStroke{"EraserUpToTheRightAndBottom",
                   Eraser,
                   10,
                   {{30, 30}, {kWidth - 5, kHeight - 5}, {kWidth, kHeight}}},
        EdgeStroke{"WideEraserOverTheWholePage", Eraser, 40, {{20, 20}, {45, 28}}}),
    CaseName());

TEST_F(StrokeUndoTest, AStrokeOnAHiddenBackLayerUndoesThereAndLeavesTheFrontAlone) {
    ASSERT_TRUE(canvas.AddLayer());
    canvas.GetPictureAgent(0)->FillRectangleI(MakeColor(255, 0, 0, 255), 0, 0, 30, 30);
    // Hiding the layer must stop neither the painting nor the undo of its pixels.
    canvas.GetLayer(1)->SetVisible(false);
    canvas.SetActiveLayerIndex(1);
    const std::vector<std::uint32_t> front = Bytes(0);
    const std::vector<std::uint32_t> back = Bytes(1);
    Paint({{5, 5}, {40, 30}, {60, 10}});
    ASSERT_TRUE(stroke.Release());
    const std::vector<std::uint32_t> painted = Bytes(1);
    EXPECT_NE(painted, back);
    EXPECT_EQ(LastRecord().GetLayerIndex(), 1);

    // The active layer changes before the undo, so the step has to find its layer from the index
    // it recorded.
    canvas.SetActiveLayerIndex(0);
    Undo();
    EXPECT_EQ(Bytes(1), back) << "undo went to the active layer, not the stroke's";
    EXPECT_EQ(Bytes(0), front);
    Redo();
    EXPECT_EQ(Bytes(1), painted);
    EXPECT_EQ(Bytes(0), front);
}

// Layer steps between strokes keep every stroke's step on its own layer: undoing back through a
// deletion and a move restores each stroke where it was, byte for byte, and redo brings all back.
TEST_F(StrokeUndoTest, StrokesUndoExactlyThroughLayerDeletionsAndMoves) {
    LayerCommands& layers = canvas.GetLayerCommands();
    ASSERT_TRUE(layers.InsertLayer());
    canvas.GetPictureAgent(1)->FillRectangleI(MakeColor(120, 200, 40, 90), 0, 0, kWidth, kHeight);
    std::vector<std::vector<std::uint32_t>> front{Bytes(0)};
    std::vector<std::vector<std::uint32_t>> back{Bytes(1)};
    // Keeps both layers after a stroke, so front[n] and back[n] are the pages after n strokes.
    // Both are saved although only one was painted, to catch an undo that touches the other layer.
    const auto keep = [&] {
        front.push_back(Bytes(0));
        back.push_back(Bytes(1));
    };
    canvas.SetActiveLayerIndex(1);
    Paint({{5, 5}, {60, 40}});
    ASSERT_TRUE(stroke.Release());
    keep();
    canvas.SetActiveLayerIndex(0);
    Paint({{60, 5}, {5, 40}});
    ASSERT_TRUE(stroke.Release());
    keep();
    // The front layer moves behind the other and is then deleted, so the one left at index 0 is
    // the former back layer, and the eraser stroke below paints on that.
    ASSERT_TRUE(layers.MoveLayerDown(0));
    ASSERT_TRUE(layers.DeleteActiveLayer()) << "the moved layer is the active one";
    SetBrush(Eraser, 14, 14, 120);
    canvas.SetActiveLayerIndex(0);
    Paint({{10, 30}, {50, 20}});
    ASSERT_TRUE(stroke.Release());
    const std::vector<std::uint32_t> last = Bytes(0);

    // Takes back the eraser stroke, the deletion and the move, in that order, which brings back
    // both layers in their old places.
    for (int step = 0; step < 3; ++step) {
        Undo();
    }
    ASSERT_EQ(canvas.GetLayerCount(), 2u);
    EXPECT_EQ(Bytes(0), front[2]) << "the front layer after both strokes";
    EXPECT_EQ(Bytes(1), back[2]);
    // This undoes the stroke on the front layer and the next undo the one on the back layer, which
    // was painted first.
    Undo();
    EXPECT_EQ(Bytes(0), front[1]);
    Undo();
    EXPECT_EQ(Bytes(1), back[0]);
    EXPECT_EQ(Bytes(0), front[0]);
    // Five redos match the five undos; the insertion of the layer was a step too, but was not
    // undone.
    for (int step = 0; step < 5; ++step) {
        Redo();
    }
    ASSERT_EQ(canvas.GetLayerCount(), 1u);
    EXPECT_EQ(Bytes(0), last);
}

TEST_F(StrokeUndoTest, MovingOrDeletingLayersDuringAStrokeEndsItAsTheStepBefore) {
    LayerCommands& layers = canvas.GetLayerCommands();
    ASSERT_TRUE(layers.InsertLayer());
    const std::vector<std::uint32_t> front = Bytes(0);
    const std::vector<std::uint32_t> back = Bytes(1);
    // The stroke is left unreleased on purpose, so the move has to close it.
    Paint({{5, 5}, {40, 30}});
    ASSERT_TRUE(layers.MoveLayerDown(0));
    EXPECT_FALSE(stroke.IsActive());
    ASSERT_EQ(History().GetUndoCount(), 3) << "insert, stroke, move";
    // The stroke has ended, so a late sample must not start painting on whichever layer now holds
    // its old index.
    stroke.Sample(PenSample{kScale, 60, 40});
    EXPECT_EQ(stroke.Flush(), Rect{});

    Paint({{50, 5}, {10, 40}});
    ASSERT_TRUE(layers.DeleteActiveLayer());
    ASSERT_EQ(History().GetUndoCount(), 5) << "then a stroke and the deletion";
    // Undoes the deletion, the second stroke, the move and the first stroke, and leaves the
    // insertion in place.
    for (int step = 0; step < 4; ++step) {
        Undo();
    }
    EXPECT_EQ(Bytes(0), front);
    EXPECT_EQ(Bytes(1), back);
}

TEST_F(StrokeUndoTest, AStrokeStaysOnTheLayerItBeganOn) {
    ASSERT_TRUE(canvas.AddLayer());
    const std::vector<std::uint32_t> back = Bytes(1);
    Paint({{5, 5}, {20, 5}});
    // The layer is settled at the press; switching the active one halfway must not redirect the
    // segments that follow.
    canvas.SetActiveLayerIndex(1);
    stroke.Sample(PenSample{kScale, 40, 30});
    stroke.Flush();
    EXPECT_EQ(Bytes(1), back) << "the stroke jumped to the newly active layer";
    ASSERT_TRUE(stroke.Release());
    EXPECT_EQ(LastRecord().GetLayerIndex(), 0);
}

TEST_F(StrokeUndoTest, UndoInTheMiddleOfAStrokeEndsItAndTakesItBack) {
    const std::vector<std::uint32_t> blank = Bytes();
    Paint({{10, 10}, {30, 20}});
    // There was no release: the undo first has to turn the running stroke into a step and then
    // take that step back.
    EXPECT_EQ(Undo(), UndoEffect::Pixels);
    EXPECT_FALSE(stroke.IsActive());
    EXPECT_EQ(Bytes(), blank);
    stroke.Sample(PenSample{kScale, 50, 40});
    EXPECT_EQ(stroke.Flush(), Rect{}) << "the ended stroke went on painting";
    EXPECT_FALSE(stroke.Release());
    // Shows that the interrupted stroke was kept as a step that can be redone and was not just
    // discarded.
    Redo();
    EXPECT_NE(Bytes(), blank);
}

// A step's tiles are held in the page's memory budget for as long as the step is kept, so the
// budget sees what the history costs.
TEST_F(StrokeUndoTest, AStepsTilesAreCountedInTheMemoryBudgetWhileItIsKept) {
    // The budget is shared by the whole process, so the test compares differences from this
    // starting value instead of absolute amounts.
    MemoryBudget& budget = MemoryBudget::Process();
    const std::uint64_t before = budget.Held();
    Paint({{10, 10}, {60, 40}});
    ASSERT_TRUE(stroke.Release());
    // The size is copied out here because clearing the history below drops the record it comes
    // from.
    const std::uint64_t kept = LastRecord().GetPictureTiles()->ByteCount();
    EXPECT_GE(budget.Held() - before, kept / 2) << "the tiles' pixels are not in the budget";
    EXPECT_LE(budget.Held() - before, kept);
    History().Clear();
    EXPECT_EQ(budget.Held(), before);
}

TEST_F(StrokeUndoTest, AStrokeFromOutsideThePagePaintsOnceItEntersAndUndoesWhole) {
    const std::vector<std::uint32_t> blank = Bytes();
    EXPECT_EQ(stroke.Press(PenSample{kScale, -10, 20}), Rect{}) << "nothing painted off the page";
    EXPECT_EQ(stroke.GetQueuedSampleCount(), 0);
    // The first sample after a press off the page only sets the start of the walk, so there is no
    // segment to paint yet.
    stroke.Sample(PenSample{kScale, -5, 20});
    EXPECT_EQ(stroke.Flush(), Rect{});
    // The segment from x = -5 to x = 30 is the first to reach the page, and (10, 20) lies on it.
    stroke.Sample(PenSample{kScale, 30, 20});
    EXPECT_FALSE(stroke.Flush().IsEmpty());
    EXPECT_NE(Picture().GetPixel(10, 20), 0u);
    EXPECT_TRUE(stroke.Release());
    Undo();
    EXPECT_EQ(Bytes(), blank);
}

TEST_F(StrokeUndoTest, SamplesWithoutAPressPaintNothing) {
    const std::vector<Color> blank = Pixels();
    stroke.Sample(PenSample{kScale, 10, 10});
    // Two samples would make a segment if a stroke were active.
    stroke.Sample(PenSample{kScale, 40, 30});
    EXPECT_EQ(stroke.Flush(), Rect{});
    Paint({{10, 10}, {20, 10}});
    stroke.Release();
    stroke.Sample(PenSample{kScale, 30, 30});
    stroke.Sample(PenSample{kScale, 50, 30});
    EXPECT_EQ(stroke.Flush(), Rect{}) << "the released stroke went on painting";
    // This pixel is the end of the segment tried before the press and the middle of the one tried
    // after the release, so it would show paint from either.
    EXPECT_EQ(Picture().GetPixel(40, 30), 0u);
    EXPECT_FALSE(stroke.Release());
}

TEST_F(StrokeUndoTest, APressWhoseReleaseWasLostEndsThePreviousStrokeAsItsOwnStep) {
    const Rect first = Paint({{10, 10}, {20, 12}});
    // The second press comes while the first stroke is still active and has to finish it, which
    // gives one step before the release and two after it.
    const Rect second = Paint({{40, 30}, {50, 34}});
    EXPECT_EQ(History().GetUndoCount(), 1);
    EXPECT_TRUE(stroke.Release());
    EXPECT_EQ(History().GetUndoCount(), 2);
    // The history hands back the newest record first, so the corners come in reverse order of
    // painting.
    EXPECT_EQ(CornerOf(*History().Undo()), (PagePoint{second.x, second.y}));
    EXPECT_EQ(CornerOf(*History().Undo()), (PagePoint{first.x, first.y}));
}

TEST_F(StrokeUndoTest, DabAlphaFollowsTheBrushFromSegmentToSegmentWhileTheTipStaysFixed) {
    SetBrush(SoftBrush, 12, 4, 200);
    Paint({{10, 10}, {30, 10}});
    EXPECT_EQ(stroke.GetDabAlpha(), 200);
    // Changes both tip and transparency in the middle of a stroke: the next segment takes the new
    // alpha of 90 but must keep the tip of 12 chosen at the press.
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
    // Unlike growth, a reset throws away the running stroke and its queued samples together with
    // the history, including the step made above.
    canvas.Reset();
    EXPECT_FALSE(stroke.IsActive());
    EXPECT_EQ(stroke.GetQueuedSampleCount(), 0);
    EXPECT_EQ(History().GetUndoCount(), 0);
}

// A stroke at the old right and bottom edges kept tiles cut by the old page; after growth its
// undo must leave the new strip alone, which a later stroke painted across the old edge.
TEST_F(StrokeUndoTest, StepsFromBeforeGrowthStayExactBesideStrokesAfterIt) {
    SetBrush(SoftBrush, 20, 20, 255);
    // A tip of 20 centred 2 pixels inside the right and bottom edges reaches past both, so tiles
    // at those edges are kept at their cut size.
    Paint({{kWidth - 2, 5}, {kWidth - 2, kHeight - 2}, {5, kHeight - 2}});
    ASSERT_TRUE(stroke.Release());
    ASSERT_TRUE(canvas.GrowPage(23, 11));
    // Taken after the growth, because the snapshots compared below must have the grown page's size
    // of 90 x 60.
    const std::vector<std::uint32_t> grownFirst = Bytes();
    // Runs from x = 47 to x = 87, across the old edge at 67, so old and new pixels share the
    // stroke.
    Paint({{kWidth - 20, 20}, {kWidth + 20, 30}, {kWidth + 20, kHeight + 10}});
    ASSERT_TRUE(stroke.Release());
    const std::vector<std::uint32_t> grownSecond = Bytes();

    Undo();
    EXPECT_EQ(Bytes(), grownFirst);
    // Growth is no step of its own: the second undo reaches the first stroke and the page stays at
    // its larger size.
    Undo();
    // The page was blank before the first stroke, and the added strip was never painted.
    const std::size_t grownPixels = std::size_t{kWidth + 23} * (kHeight + 11);
    EXPECT_EQ(Bytes(), std::vector<std::uint32_t>(grownPixels, 0));
    Redo();
    EXPECT_EQ(Bytes(), grownFirst);
    Redo();
    EXPECT_EQ(Bytes(), grownSecond);
}

class ShallowUndoStrokeTest : public StrokeUndoTest {
protected:
    ShallowUndoStrokeTest() : StrokeUndoTest(3) {}
};

// The history forgets its oldest step when full; the steps it keeps still undo exactly, and the
// forgotten stroke's pixels stay on the page.
TEST_F(ShallowUndoStrokeTest, AFullHistoryForgetsTheOldestStrokeAndUndoesTheRestExactly) {
    std::vector<std::vector<std::uint32_t>> states{Bytes()};
    for (int step = 0; step < 4; ++step) {
        // Upright strokes 12 pixels apart at x = 5, 17, 29 and 41, as far apart as the tip is
        // wide, so neighbouring ones meet and may share tiles.
        Paint({{5 + step * 12, 5}, {10 + step * 12, 40}});
        ASSERT_TRUE(stroke.Release());
        states.push_back(Bytes());
    }
    EXPECT_EQ(History().GetUndoCount(), 3);
    // With depth 3 the step of the first of the four strokes is gone. The undos give states 3, 2
    // and 1, and a further one has nothing to do.
    for (int step = 3; step >= 1; --step) {
        EXPECT_EQ(Undo(), UndoEffect::Pixels);
        EXPECT_EQ(Bytes(), states[static_cast<std::size_t>(step)]);
    }
    EXPECT_EQ(Undo(), UndoEffect::Nothing);
    EXPECT_EQ(Bytes(), states[1]) << "the forgotten first stroke stays";
    // Redo climbs back through states 2, 3 and 4, so the failed undo did not disturb the position
    // in the history.
    for (int step = 2; step <= 4; ++step) {
        Redo();
        EXPECT_EQ(Bytes(), states[static_cast<std::size_t>(step)]);
    }
}

class NoUndoStrokeTest : public StrokeUndoTest {
protected:
    NoUndoStrokeTest() : StrokeUndoTest(0) {}
};

TEST_F(NoUndoStrokeTest, WithUndoDepth0StrokesPaintButMakeNoStep) {
    Paint({{10, 10}, {40, 30}});
    // Release reports false although pixels changed, so here false does not mean that nothing was
    // painted.
    EXPECT_FALSE(stroke.Release());
    EXPECT_NE(Picture().GetPixel(25, 20), 0u);
    EXPECT_EQ(History().GetUndoCount(), 0);
}

struct ClipCase {
    const char* name;
    Rect in;
    Rect out;
};

// Clipping is a static function of the rectangle and the page size, so these cases need no canvas.
class ClipToPageTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipToPageTest, MovesNegativeOriginsThenCutsAtTheFarEdges) {
    // The page is 100 x 50. A negative origin moves to 0 with the size kept, and only then is the
    // far side cut: {-5, 0, 103, 4} becomes 103 wide at 0 and is cut to 100. A plain intersection
    // would give a width of 98.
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
