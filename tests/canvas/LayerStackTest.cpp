/*
 * Checks the canvas's own layer stack: adding, deleting, swapping, moving and resetting, with the
 * refusals at its limits. Layers are told apart by the red value of their pictures, read back
 * front first as a list such as {2, 1, 3}. Many tests also check that the drawing agents at an
 * index still point at the surfaces of the layer there, since a slip would draw on the wrong layer
 * while the order looked right.
 */
#include <gtest/gtest.h>

#include "canvas/Canvas.h"
#include "raster/Surface.h"
#include "support/CaseName.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

constexpr Color kWhite = MakeColor(255, 255, 255, 255);

class LayerStackTest : public ::testing::Test {
protected:
    // The page starts with no layers and holds at most four, so tests with three layers have one
    // empty place behind them to probe.
    LayerStackTest() : canvas(prompter) { canvas.Init(40, 30, 4, 10); }

    // Tags each layer by a pixel of its picture, so that moves can be followed.
    void AddTaggedLayers(int count) {
        for (int index = 0; index < count; ++index) {
            ASSERT_TRUE(canvas.AddLayer());
            canvas.GetPictureAgent(index)->Clear(MakeColor(255, index + 1, 0, 0));
        }
    }

    std::vector<int> Tags() const {
        std::vector<int> tags;
        for (int index = 0; index < static_cast<int>(canvas.GetLayerCount()); ++index) {
            tags.push_back(RedOf(canvas.GetLayer(index)->GetPicture()->GetPixel(0, 0)));
        }
        return tags;
    }

    // Every index in use has its layer and both agents on that layer's surfaces; the rest is
    // empty.
    void ExpectEntriesConsistent() const {
        for (int index = 0; index < static_cast<int>(canvas.GetCapacity()); ++index) {
            Layer* layer = canvas.GetLayer(index);
            if (index < static_cast<int>(canvas.GetLayerCount())) {
                // An assertion, because the lines below follow the pointer. It leaves just this
                // helper, not the calling test.
                ASSERT_NE(layer, nullptr) << index;
                EXPECT_EQ(canvas.GetPictureAgent(index)->Target(), layer->GetPicture()) << index;
                EXPECT_EQ(canvas.GetLabelAgent(index)->Target(), layer->GetLabel()) << index;
            } else {
                EXPECT_EQ(canvas.GetLayers()[index], nullptr) << index;
            }
        }
    }

    ScriptedPrompter prompter;
    Canvas canvas;
};

TEST_F(LayerStackTest, NewLayerIsTransparentWithWhiteLabel) {
    ASSERT_TRUE(canvas.AddLayer());
    const Surface& picture = *canvas.GetLayer(0)->GetPicture();
    const Surface& label = *canvas.GetLayer(0)->GetLabel();
    ASSERT_EQ(picture.Width(), 40);
    ASSERT_EQ(picture.Height(), 30);
    // The label is 180 by 60 on a page of 40 by 30, so its size does not come from the page.
    ASSERT_EQ(label.Width(), 180);
    ASSERT_EQ(label.Height(), 60);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            // Assertions stop at the first wrong pixel; expectations could report up to 1,200
            // failures here and 10,800 for the label.
            ASSERT_EQ(picture.GetPixel(x, y), 0u) << x << "," << y;
        }
    }
    for (int y = 0; y < label.Height(); ++y) {
        for (int x = 0; x < label.Width(); ++x) {
            ASSERT_EQ(label.GetPixel(x, y), kWhite) << x << "," << y;
        }
    }
    EXPECT_TRUE(canvas.GetLayer(0)->IsVisible());
    EXPECT_EQ(canvas.GetPictureAgent(0)->GetSmoothingMode(), SmoothingMode::AntiAlias);
    EXPECT_EQ(canvas.GetLabelAgent(0)->GetSmoothingMode(), SmoothingMode::AntiAlias);
    EXPECT_EQ(canvas.GetLabelAgent(0)->GetCompositingMode(), CompositingMode::SourceOver);
    EXPECT_TRUE(prompter.Texts().empty());
}

TEST_F(LayerStackTest, AddingAppendsAtTheBackAndKeepsTheActiveIndex) {
    AddTaggedLayers(3);
    canvas.SetActiveLayerIndex(1);
    ASSERT_TRUE(canvas.AddLayer());
    EXPECT_EQ(canvas.GetActiveLayerIndex(), 1);
    // A zero pixel at index 3 tells the new layer from the tagged ones, whose pixels are opaque.
    EXPECT_EQ(canvas.GetLayer(3)->GetPicture()->GetPixel(0, 0), 0u);
    ExpectEntriesConsistent();
}

TEST_F(LayerStackTest, FullStackRefusesWithMessage) {
    AddTaggedLayers(4);
    EXPECT_FALSE(canvas.AddLayer());
    EXPECT_EQ(canvas.GetLayerCount(), 4u);
    ASSERT_EQ(prompter.Texts().size(), 1u);
    EXPECT_EQ(prompter.Texts()[0], "Add layer failed.");
    ExpectEntriesConsistent();
}

TEST_F(LayerStackTest, PictureThatCannotBeMadeRefusesWithMessage) {
    // Changing the page size makes no picture by itself, so the failure arises in AddLayer. About
    // 10^12 pixels are asked for, and the refusal must leave the count at zero with one message.
    canvas.SetPageWidth(999999);
    canvas.SetPageHeight(999999);
    EXPECT_FALSE(canvas.AddLayer());
    EXPECT_EQ(canvas.GetLayerCount(), 0u);
    ASSERT_EQ(prompter.Texts().size(), 1u);
    EXPECT_EQ(prompter.Texts()[0], "Add layer failed.");
}

TEST_F(LayerStackTest, LastLayerIsNeverDeleted) {
    AddTaggedLayers(1);
    EXPECT_FALSE(canvas.DeleteLayer(0));
    EXPECT_EQ(canvas.GetLayerCount(), 1u);
    EXPECT_EQ(Tags(), std::vector<int>({1}));
}

struct DeleteCase {
    const char* name;
    int index;
    bool deleted;
    std::vector<int> tagsAfter;
};

// Index 3 is within the capacity of four but holds no layer, so PastTheBack shows that the layer
// count is the limit. Refused cases must leave the order as it was.
class DeleteLayerTest : public LayerStackTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteLayerTest, LayersBehindMoveForwardInOrder) {
    AddTaggedLayers(3);
    EXPECT_EQ(canvas.DeleteLayer(GetParam().index), GetParam().deleted);
    EXPECT_EQ(Tags(), GetParam().tagsAfter);
    ExpectEntriesConsistent();
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteLayerTest,
                         ::testing::Values(DeleteCase{"Front", 0, true, {2, 3}},
                                           DeleteCase{"Middle", 1, true, {1, 3}},
                                           DeleteCase{"Back", 2, true, {1, 2}},
                                           DeleteCase{"PastTheBack", 3, false, {1, 2, 3}},
                                           DeleteCase{"Negative", -1, false, {1, 2, 3}}),
                         CaseName());

// The flag picks the command and the index names the layer to move. Moving down from 0 turns {1,
// 2, 3} into {2, 1, 3}.
struct MoveCase {
    const char* name;
    bool down;
    int index;
    bool moved;
    std::vector<int> tagsAfter;
};

// UpPastTheBack asks for index 3, whose neighbour 2 exists while it does not itself, so checking
// the neighbour alone would not be enough to refuse it.
class MoveLayerTest : public LayerStackTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveLayerTest, SwapsWithTheNeighbourOrRefuses) {
    AddTaggedLayers(3);
    const MoveCase& c = GetParam();
    EXPECT_EQ(c.down ? canvas.MoveLayerDown(c.index) : canvas.MoveLayerUp(c.index), c.moved);
    EXPECT_EQ(Tags(), c.tagsAfter);
    ExpectEntriesConsistent();
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveLayerTest,
                         ::testing::Values(MoveCase{"DownFromFront", true, 0, true, {2, 1, 3}},
                                           MoveCase{"DownFromBack", true, 2, false, {1, 2, 3}},
                                           MoveCase{"UpFromBack", false, 2, true, {1, 3, 2}},
                                           MoveCase{"UpFromFront", false, 0, false, {1, 2, 3}},
                                           MoveCase{"UpPastTheBack", false, 3, false, {1, 2, 3}}),
                         CaseName());

TEST_F(LayerStackTest, SwapRefusesIndexesOutsideTheStack) {
    AddTaggedLayers(2);
    // Two layers in four places: index 2 is an empty place, not one outside the array, and must
    // still be refused. The accepted swap gives the higher index first, so the order of the
    // arguments does not matter.
    EXPECT_FALSE(canvas.SwapLayers(0, 2));
    EXPECT_FALSE(canvas.SwapLayers(-1, 1));
    EXPECT_TRUE(canvas.SwapLayers(1, 0));
    EXPECT_EQ(Tags(), std::vector<int>({2, 1}));
    ExpectEntriesConsistent();
}

TEST_F(LayerStackTest, ResetEmptiesTheStackAndKeepsThePageSize) {
    AddTaggedLayers(3);
    // The active index and the flag are moved away from the values expected after the reset;
    // otherwise the checks would pass even if Reset left them alone.
    canvas.SetActiveLayerIndex(2);
    canvas.SetLayerWindowStale(false);
    // A size other than the one given to Init, so the new layer's 25 by 12 picture shows that
    // Reset did not go back to 40 by 30.
    canvas.SetPageWidth(25);
    canvas.SetPageHeight(12);
    canvas.Reset();
    EXPECT_EQ(canvas.GetLayerCount(), 0u);
    EXPECT_EQ(canvas.GetActiveLayerIndex(), 0);
    EXPECT_TRUE(canvas.IsLayerWindowStale());
    ExpectEntriesConsistent();
    ASSERT_TRUE(canvas.AddLayer());
    EXPECT_EQ(canvas.GetLayer(0)->GetPicture()->Width(), 25);
    EXPECT_EQ(canvas.GetLayer(0)->GetPicture()->Height(), 12);
}

// Nothing but Init has run here. The active index has no layer behind it yet, so callers get null
// from GetActiveLayer on an empty stack.
TEST_F(LayerStackTest, FreshCanvasFlags) {
    EXPECT_FALSE(canvas.IsCompositeStale());
    EXPECT_TRUE(canvas.IsLayerWindowStale());
    EXPECT_EQ(canvas.GetLayerCount(), 0u);
    EXPECT_EQ(canvas.GetActiveLayer(), nullptr);
}

}  // namespace
}  // namespace tv
