/*
 * Runs layer, undo and redo commands as script text and checks the page they leave behind. One
 * fixture keeps a single runner for the whole test, so a later script goes on with the page and
 * history of the earlier ones, while its line numbers start again at 1. Several tests begin with
 * three tagged layers and then read back their order, visibility, labels and the active index.
 * Refusals are checked by their exact error text, in the table-driven part on a fresh runner for
 * each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/Canvas.h"
#include "cli/ScriptRunner.h"
#include "cli/StrokeScript.h"
#include "raster/Surface.h"
#include "support/CaseName.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

// Has to agree with the page line in ThreeTaggedLayers: Order stops probing at this width, so its
// last column is 4, at x = 36.
constexpr int kPageWidth = 40;
constexpr int kPageHeight = 12;
constexpr int kTagSpacing = 8;

// A page of three layers, each tagged by a dot at its own column, so their order can be read.
std::string ThreeTaggedLayers() {
    // A new page has one layer, so two inserts make three. The inserts and the three dots are five
    // undo steps; select-layer adds none, which the undo tests count on.
    std::string script =
        "page 40 12\nscale 100\nbrush 1 3 3 100 100 255 100\ncolor 255 0 0 0\n"
        "insert-layer\ninsert-layer\n";
    for (int index = 0; index < 3; ++index) {
        // The dots land at x = 4, 12 and 20 on row 6, points that Order probes.
        const std::string x = std::to_string(4 + kTagSpacing * index);
        script += "select-layer " + std::to_string(index) + "\ndown " + x + " 6 100\nup\n";
    }
    return script + "select-layer 0\n";
}

class LayerScriptTest : public ::testing::Test {
protected:
    // The script's error, or an empty text when every line ran.
    std::string Run(const std::string& text) {
        StrokeScript script;
        // ASSERT_TRUE can't be used in a function that returns a value, so a parse error marks the
        // test as failed and execution goes on.
        EXPECT_TRUE(script.Parse(text)) << script.Error();
        if (!runner.Run(script)) {
            return runner.Error();
        }
        return "";
    }

    // Needs an earlier Run whose script made a page, as the pointer is used unchecked.
    const Canvas& Page() const { return *runner.GetCanvas(); }

    // The tags of the layers, front first: the column each layer's dot is in, -1 for none.
    std::vector<int> Order() const {
        std::vector<int> order;
        for (int index = 0; index < static_cast<int>(Page().GetLayerCount()); ++index) {
            const Surface& picture = *Page().GetLayer(index)->GetPicture();
            int tag = -1;
            for (int column = 0; column * kTagSpacing + 4 < kPageWidth; ++column) {
                if (AlphaOf(picture.GetPixel(column * kTagSpacing + 4, 6)) > 0) {
                    // A second dot on the same layer gives 99, outside the real columns 0 to 4, so
                    // a merged layer can't pass for a single one. Dots at x = 4 and 12 give 0
                    // first and then 99.
                    tag = tag == -1 ? column : 99;
                }
            }
            order.push_back(tag);
        }
        return order;
    }

    bool LabelIsBlank(int index) const {
        const Surface& label = *Page().GetLayer(index)->GetLabel();
        for (int y = 0; y < label.Height(); ++y) {
            for (int x = 0; x < label.Width(); ++x) {
                // Blank means opaque white, not transparent; one pixel of another colour or alpha
                // is enough to answer false.
                if (label.GetPixel(x, y) != MakeColor(255, 255, 255, 255)) {
                    return false;
                }
            }
        }
        return true;
    }

    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (int index = 0; index < static_cast<int>(Page().GetLayerCount()); ++index) {
            shown.push_back(Page().GetLayer(index)->IsVisible());
        }
        return shown;
    }

    // Declared before the runner, which uses it while scripts run: members are destroyed in
    // reverse order, so the prompter outlives the runner.
    ScriptedPrompter prompter;
    ScriptRunner runner{prompter};
};

TEST_F(LayerScriptTest, EachCommandDoesWhatTheLayerWindowDoes) {
    ASSERT_EQ(Run(ThreeTaggedLayers()), "");
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
    for (int index = 1; index < 3; ++index) {
        // Inserted at the back with a white label: the tool has no lettering to draw on it.
        EXPECT_TRUE(LabelIsBlank(index));
    }

    // The active index follows the layer, not the row: layer 0 was active and is now in row 1.
    ASSERT_EQ(Run("move-layer-down 0\n"), "");
    EXPECT_EQ(Order(), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(Page().GetActiveLayerIndex(), 1);
    // Row 1 now holds tag 0, so that is the layer hidden here, and it takes its hidden state along
    // to row 0.
    ASSERT_EQ(Run("hide-layer 1\nmove-layer-up 1\n"), "");
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(Page().GetActiveLayerIndex(), 0);

    // The second show-layer 0 tells setting from toggling: a toggle would leave the layer hidden.
    // Deleting the active row 2 leaves rows 0 and 1, so the active index has to drop.
    ASSERT_EQ(Run("show-layer 0\nshow-layer 0\nhide-layer 2\nselect-layer 2\ndelete-layer\n"), "");
    EXPECT_EQ(Order(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true}));
    EXPECT_EQ(Page().GetActiveLayerIndex(), 1) << "the new last row";

    ASSERT_EQ(Run("hide-layer 0\nselect-layer 0\nmerge-down\n"), "");
    EXPECT_EQ(Order(), (std::vector<int>{99})) << "the hidden layer merged all the same";
    EXPECT_EQ(Shown(), (std::vector<bool>{true}));
    EXPECT_EQ(prompter.Texts(),
              (std::vector<std::string>{"Merge layers? Merge can't be undone. (answered Yes)"}));
    EXPECT_EQ(Run("undo\n"), "line 1: nothing to undo") << "a merge clears the history";
}

TEST_F(LayerScriptTest, MergeAllLeavesOneVisibleLayerAndNoHistory) {
    // Row 1 is active before the merge, so index 0 afterwards is the merge's doing.
    ASSERT_EQ(Run(ThreeTaggedLayers() + "hide-layer 2\nselect-layer 1\nmerge-all\n"), "");
    EXPECT_EQ(Order(), (std::vector<int>{99}));
    EXPECT_EQ(Shown(), (std::vector<bool>{true}));
    EXPECT_EQ(Page().GetActiveLayerIndex(), 0);
    EXPECT_EQ(Page().GetUndoHistory()->GetUndoCount(), 0);
}

// Every step the script made goes back in reverse order and comes forward again: strokes, layer
// steps and the handwriting from label-down to label-up.
TEST_F(LayerScriptTest, UndoAndRedoReplayEveryStepOfTheScript) {
    // Eight steps are recorded: two inserts, three dots, the label writing as one, the delete and
    // the move. hide-layer and select-layer are not among them. The order goes from 0, 1, 2 to 0,
    // 2 with the delete and to 2, 0 with the move.
    ASSERT_EQ(Run(ThreeTaggedLayers() +
                  "label-down 10 10\nlabel-move 60 40\nlabel-flush\nlabel-up\n"
                  "hide-layer 1\nselect-layer 1\ndelete-layer\nmove-layer-down 0\n"),
              "");
    EXPECT_EQ(Order(), (std::vector<int>{2, 0}));
    const std::vector<std::string> texts = prompter.Texts();
    // Takes back the move, then the delete, which puts the layer back in row 1.
    ASSERT_EQ(Run("undo\nundo\n"), "");
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true})) << "the deleted layer was hidden";
    EXPECT_EQ(Page().GetActiveLayerIndex(), 1);
    EXPECT_FALSE(LabelIsBlank(0));
    ASSERT_EQ(Run("undo\n"), "");
    EXPECT_TRUE(LabelIsBlank(0));
    // Three dots, then two inserts.
    ASSERT_EQ(Run("undo\nundo\nundo\n"), "");
    // The dots are gone but the inserted layers are still there, so the result is three times -1
    // and not one.
    EXPECT_EQ(Order(), (std::vector<int>{-1, -1, -1}));
    ASSERT_EQ(Run("undo\nundo\n"), "");
    EXPECT_EQ(Order(), (std::vector<int>{-1}));
    EXPECT_EQ(Run("undo\n"), "line 1: nothing to undo");

    ASSERT_EQ(Run("redo\nredo\nredo\nredo\nredo\nredo\nredo\nredo\n"), "");
    EXPECT_EQ(Order(), (std::vector<int>{2, 0}));
    // The handwriting belongs to tag 0, which the redone move has put in row 1.
    EXPECT_FALSE(LabelIsBlank(1));
    EXPECT_EQ(Run("redo\n"), "line 1: nothing to redo");
    EXPECT_EQ(prompter.Texts(), texts) << "nothing was refused on the way";
}

TEST_F(LayerScriptTest, AStrokeAfterAnUndoDropsWhatCouldBeRedone) {
    // The undo takes back the dot of tag 2, the last recorded step, since the select-layer that
    // ends the helper's script is none.
    ASSERT_EQ(Run(ThreeTaggedLayers() + "undo\ndown 4 6 100\nup\n"), "");
    EXPECT_EQ(Run("redo\n"), "line 1: nothing to redo");
}

TEST_F(LayerScriptTest, InsertAtTheLayerLimitIsRefused) {
    std::string script = "page 4 4\n";
    // The page line gives one layer and the loop adds 99, which reaches the limit of 100 exactly.
    for (int round = 1; round < 100; ++round) {
        script += "insert-layer\n";
    }
    ASSERT_EQ(Run(script), "");
    EXPECT_EQ(Run("insert-layer\n"), "line 1: Can't insert layer. Maximum reached.");
    // A refusal counts as a line that can't run, which the runner keeps apart from a failure of
    // the engine.
    EXPECT_FALSE(runner.EngineFailed());
    EXPECT_EQ(Page().GetLayerCount(), 100u);
}

struct RefusalCase {
    const char* name;
    const char* script;
    const char* error;
};

class LayerRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// The refusals the window shows in a message box end the script at their line with that text,
// as a line that cannot run; the page stays as it was.
TEST_P(LayerRefusalTest, EndsTheScriptAtTheLine) {
    StrokeScript script;
    // Parsing has to succeed, so that the refusal comes from running the line. The closing layer
    // line would raise the count to 2 if the runner went on after the error.
    ASSERT_TRUE(script.Parse(std::string("page 8 8\n") + GetParam().script + "\nlayer\n"));
    ScriptedPrompter prompter;
    ScriptRunner runner(prompter);
    EXPECT_FALSE(runner.Run(script));
    EXPECT_EQ(runner.Error(), GetParam().error);
    EXPECT_FALSE(runner.EngineFailed());
    EXPECT_EQ(runner.GetCanvas()->GetLayerCount(), 1u) << "the line after it never ran";
}

INSTANTIATE_TEST_SUITE_P(
    OneLayer, LayerRefusalTest,
    ::testing::Values(
        RefusalCase{"Delete", "delete-layer", "line 2: Can't delete layer."},
        RefusalCase{"MergeDown", "merge-down", "line 2: No layer to be merged down."},
        RefusalCase{"MergeAll", "merge-all", "line 2: No layer to be merged."},
        RefusalCase{"MoveUp", "move-layer-up 0", "line 2: Can't move layer up."},
        RefusalCase{"MoveDown", "move-layer-down 0", "line 2: Can't move layer down."},
        RefusalCase{"MoveUpPastTheStack", "move-layer-up 4", "line 2: Can't move layer up."},
        RefusalCase{"Undo", "undo", "line 2: nothing to undo"},
        RefusalCase{"Redo", "redo", "line 2: nothing to redo"},
        RefusalCase{"ShowMissingLayer", "show-layer 1",
                    "line 2: there is no layer 1 (the page has 1)"},
        RefusalCase{"SelectMissingLayer", "select-layer 3",
                    "line 2: there is no layer 3 (the page has 1)"},
        RefusalCase{"InsertWithThePenDown", "down 1 1 10\ninsert-layer",
                    "line 3: insert-layer while the pen is down: end the stroke with 'up' or "
                    "'label-up' first"},
        RefusalCase{"UndoWhileWritingTheLabel", "label-down 1 1\nundo",
                    "line 3: undo while the pen is down: end the stroke with 'up' or "
                    "'label-up' first"},
        RefusalCase{"ChangeTheActiveLayerWithThePenDown", "label-down 1 1\nactive 0",
                    "line 3: active while the pen is down: end the stroke with 'up' or "
                    "'label-up' first"}),
    CaseName());

// The page grows under the history: a stroke made before growing undoes into the larger
// picture, and strokes on the grown page are undone too.
TEST_F(LayerScriptTest, StrokesUndoAcrossPageGrowth) {
    // Growing by 10 and 0 widens the page from 10 to 20 columns, which makes x = 15 paintable.
    // Growth is no undo step: the first undo removes the dot at 15 and the second the one at 5.
    ASSERT_EQ(Run("page 10 10\nscale 100\nbrush 1 3 3 100 100 255 100\ndown 5 5 100\nup\n"
                  "grow 10 0\ndown 15 5 100\nup\n"),
              "");
    const Surface& picture = *Page().GetLayer(0)->GetPicture();
    ASSERT_GT(AlphaOf(picture.GetPixel(15, 5)), 0);
    ASSERT_EQ(Run("undo\n"), "");
    // The picture is fetched anew after each undo, so the check doesn't depend on the earlier
    // reference still being the layer's picture.
    EXPECT_EQ(AlphaOf(Page().GetLayer(0)->GetPicture()->GetPixel(15, 5)), 0);
    EXPECT_GT(AlphaOf(Page().GetLayer(0)->GetPicture()->GetPixel(5, 5)), 0);
    ASSERT_EQ(Run("undo\n"), "");
    EXPECT_EQ(AlphaOf(Page().GetLayer(0)->GetPicture()->GetPixel(5, 5)), 0);
}

}  // namespace
}  // namespace tv
