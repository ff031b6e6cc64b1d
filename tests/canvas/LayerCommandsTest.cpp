/*
 * Runs the layer commands on a small page and checks pictures, labels, eyes, active row, messages
 * and undo counts. The fixture starts with one tagged layer; TaggedLayers adds more through the
 * insert command, then empties the history and the prompter, so that counts in a test start from
 * zero. Pages are compared as lists of dot columns, front layer first: {{0}, {1, 2}} is a page
 * whose second layer holds the dots of two former layers. The parameterized suites run one body
 * over a table of cases, and the undo suite compares snapshots from before the step, after it,
 * after undo and after redo.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "canvas/Canvas.h"
#include "canvas/UndoApplier.h"
#include "raster/Surface.h"
#include "support/CaseName.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

// Both the capacity given to Init and the number of columns DotsOf scans, so usable tags run from
// 0 to 3.
constexpr int kCapacity = 4;
constexpr Color kWhite = MakeColor(255, 255, 255, 255);
constexpr Color kInk = MakeColor(255, 0, 0, 0);

// Layers are tagged by an opaque dot at column `tag` of row 0 and a dot on their label at the
// same column, so that pictures and labels can be followed through moves, deletes and undo.
class LayerCommandsTest : public ::testing::Test {
protected:
    // The first layer comes straight from the canvas, not from the insert command, so it gets no
    // lettering and needs its dots drawn here for tag 0.
    LayerCommandsTest() : canvas(prompter) {
        canvas.Init(12, 6, kCapacity, 10);
        EXPECT_TRUE(canvas.AddLayer());
        canvas.GetPictureAgent(0)->FillRectangleI(kInk, 0, 0, 1, 1);
        canvas.GetLabelAgent(0)->FillRectangleI(kInk, 0, 0, 1, 1);
        lettering = Surface::Create(3, 2, PixelFormat::Argb);
        DrawAgent::Create(lettering.get())->Clear(kInk);
        // A raw pointer is handed over, so the fixture keeps the surface in a member for as long
        // as a test inserts layers.
        layers().SetNewLayerLettering(lettering.get());
    }

    LayerCommands& layers() { return canvas.GetLayerCommands(); }
    UndoHistory& history() { return *canvas.GetUndoHistory(); }

    // Adds tagged layers up to the count, through the command, and forgets their steps.
    void TaggedLayers(int count) {
        // Insert appends at the back, so the new layer's index is the count less one, and that
        // index becomes its tag. A count above kCapacity would stop at the assertion when the
        // insert is refused.
        while (static_cast<int>(canvas.GetLayerCount()) < count) {
            ASSERT_TRUE(layers().InsertLayer());
            const int index = static_cast<int>(canvas.GetLayerCount()) - 1;
            canvas.GetPictureAgent(index)->FillRectangleI(kInk, index, 0, 1, 1);
            canvas.GetLabelAgent(index)->FillRectangleI(kInk, index, 0, 1, 1);
        }
        // The inserts above each left a step. Without this, a test expecting one undo step after
        // its own command would also count the setup.
        history().Clear();
        prompter.Forget();
    }

    // Looks at row 0, columns 0 to 3. The lettering of an inserted layer starts at (5, 5) on the
    // label, so its ink is not mistaken for a tag.
    static std::vector<int> DotsOf(const Surface& surface) {
        std::vector<int> dots;
        for (int x = 0; x < kCapacity; ++x) {
            if (surface.GetPixel(x, 0) == kInk) {
                dots.push_back(x);
            }
        }
        return dots;
    }

    // Each layer's tag, front first; a merged layer shows more than one, a blank one none.
    std::vector<std::vector<int>> Pictures() const {
        std::vector<std::vector<int>> pictures;
        for (int index = 0; index < static_cast<int>(canvas.GetLayerCount()); ++index) {
            pictures.push_back(DotsOf(*canvas.GetLayer(index)->GetPicture()));
        }
        return pictures;
    }

    std::vector<std::vector<int>> Labels() const {
        std::vector<std::vector<int>> labels;
        for (int index = 0; index < static_cast<int>(canvas.GetLayerCount()); ++index) {
            labels.push_back(DotsOf(*canvas.GetLayer(index)->GetLabel()));
        }
        return labels;
    }

    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (int index = 0; index < static_cast<int>(canvas.GetLayerCount()); ++index) {
            shown.push_back(canvas.GetLayer(index)->IsVisible());
        }
        return shown;
    }

    // Sets the eye directly on the layer, so hiding a layer during setup adds nothing to the
    // expected undo count.
    void Hide(int index) { canvas.GetLayer(index)->SetVisible(false); }

    // A new applier is made for each call. The position in the history therefore has to live in
    // the canvas, or a Redo after an Undo would find nothing to do.
    UndoEffect Undo() { return UndoApplier(canvas).ApplyUndo(); }
    UndoEffect Redo() { return UndoApplier(canvas).ApplyRedo(); }

    // Declared before the canvas because the canvas is constructed with it; members are built in
    // this order and destroyed in reverse, so the prompter outlives the canvas.
    ScriptedPrompter prompter;
    Canvas canvas;
    std::unique_ptr<Surface> lettering;
};

using Layers = std::vector<std::vector<int>>;

struct RefusalCase {
    const char* name;
    std::function<bool(LayerCommands&)> command;
    const char* text;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in failure output,
// in place of the raw bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class OneLayerRefusalTest : public LayerCommandsTest,
                            public ::testing::WithParamInterface<RefusalCase> {};

// On a page of one layer every operation but insert refuses with its message, leaves the page as
// it was and records nothing; the merges ask first and refuse only after a Yes.
TEST_P(OneLayerRefusalTest, RefusesAndChangesNothing) {
    // One body serves the five commands, so the Yes is queued even for those that do not ask.
    // Without it the merges would stop at their question and give no refusal text.
    prompter.QueueAnswer(true);
    EXPECT_FALSE(GetParam().command(layers()));
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{GetParam().text});
    EXPECT_EQ(Pictures(), (Layers{{0}}));
    EXPECT_EQ(canvas.GetActiveLayerIndex(), 0);
    EXPECT_EQ(history().GetUndoCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneLayerRefusalTest,
    ::testing::Values(RefusalCase{"Delete", [](LayerCommands& c) { return c.DeleteActiveLayer(); },
                                  "Can't delete layer."},
                      RefusalCase{"MergeDown", [](LayerCommands& c) { return c.MergeDown(); },
                                  "No layer to be merged down."},
                      RefusalCase{"MergeAll", [](LayerCommands& c) { return c.MergeAll(); },
                                  "No layer to be merged."},
                      RefusalCase{"MoveUp", [](LayerCommands& c) { return c.MoveLayerUp(0); },
                                  "Can't move layer up."},
                      RefusalCase{"MoveDown", [](LayerCommands& c) { return c.MoveLayerDown(0); },
                                  "Can't move layer down."}),
    CaseName());

// The lettering is 3 by 2 and placed at (5, 5), so it covers columns 5 to 7 and rows 5 to 6. The
// white checks at (4, 5) and (8, 7) lie just left of it and just past its lower right corner,
// which pins both its place and its size.
TEST_F(LayerCommandsTest, InsertAddsAVisibleLetteredLayerAtTheBackAndKeepsTheActiveOne) {
    TaggedLayers(2);
    canvas.GetLayerCommands().SelectLayerRow(1);
    ASSERT_TRUE(layers().InsertLayer());
    EXPECT_EQ(canvas.GetActiveLayerIndex(), 1);
    EXPECT_EQ(Pictures(), (Layers{{0}, {1}, {}}));
    const Layer& added = *canvas.GetLayer(2);
    EXPECT_TRUE(added.IsVisible());
    EXPECT_EQ(added.GetLabel()->GetPixel(5, 5), kInk) << "the lettering at (5, 5)";
    EXPECT_EQ(added.GetLabel()->GetPixel(4, 5), kWhite);
    EXPECT_EQ(added.GetLabel()->GetPixel(8, 7), kWhite);
    EXPECT_EQ(history().GetUndoCount(), 1);
}

TEST_F(LayerCommandsTest, InsertAtTheCapacityRefusesWithItsMessage) {
    // Fills the four places through the command itself, so the next insert is the first one beyond
    // the limit, and the cleared history shows that the refusal recorded nothing.
    TaggedLayers(kCapacity);
    EXPECT_FALSE(layers().InsertLayer());
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Can't insert layer. Maximum reached."});
    EXPECT_EQ(canvas.GetLayerCount(), static_cast<unsigned>(kCapacity));
    EXPECT_EQ(history().GetUndoCount(), 0);
}

struct DeleteCase {
    const char* name;
    int active;
    Layers after;
    int activeAfter;
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeleteActiveTest : public LayerCommandsTest,
                         public ::testing::WithParamInterface<DeleteCase> {};

// The row that moves into the deleted one's place becomes active, or the new last row.
TEST_P(DeleteActiveTest, SelectsTheRowInItsPlace) {
    TaggedLayers(3);
    layers().SelectLayerRow(GetParam().active);
    ASSERT_TRUE(layers().DeleteActiveLayer());
    EXPECT_EQ(Pictures(), GetParam().after);
    EXPECT_EQ(canvas.GetActiveLayerIndex(), GetParam().activeAfter);
    EXPECT_TRUE(prompter.Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteActiveTest,
                         ::testing::Values(DeleteCase{"Front", 0, {{1}, {2}}, 0},
                                           DeleteCase{"Middle", 1, {{0}, {2}}, 1},
                                           DeleteCase{"Last", 2, {{0}, {1}}, 1}),
                         CaseName());

// The hidden layer is tag 0 throughout. It goes from row 0 to 1 to 2 and back to 1, and the false
// entry in Shown must travel with it. The last call is refused because row 2 has nothing behind
// it, and its message is the single one of the test.
TEST_F(LayerCommandsTest, MovesKeepEachLayersEyeAndActivateTheMovedLayer) {
    TaggedLayers(3);
    Hide(0);
    ASSERT_TRUE(layers().MoveLayerDown(0));
    EXPECT_EQ(Pictures(), (Layers{{1}, {0}, {2}}));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(canvas.GetActiveLayerIndex(), 1);
    ASSERT_TRUE(layers().MoveLayerDown(1));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false}));
    ASSERT_TRUE(layers().MoveLayerUp(2));
    EXPECT_EQ(Pictures(), (Layers{{1}, {0}, {2}}));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(canvas.GetActiveLayerIndex(), 1);
    EXPECT_FALSE(layers().MoveLayerDown(2));
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Can't move layer down."});
}

TEST_F(LayerCommandsTest, MergeDownOfAHiddenActiveLayerStillAddsItsPicture) {
    TaggedLayers(3);
    Hide(1);
    Hide(2);
    layers().SelectLayerRow(1);
    // The insert keeps row 1 active, so the merge still joins tags 1 and 2. It also leaves a step
    // in the history, without which the zero undo count below would not show that the merge clears
    // earlier steps.
    ASSERT_TRUE(layers().InsertLayer());
    prompter.QueueAnswer(true);
    ASSERT_TRUE(layers().MergeDown());
    EXPECT_EQ(prompter.Questions(),
              std::vector<std::string>{"Merge layers? Merge can't be undone."});
    EXPECT_EQ(Pictures(), (Layers{{0}, {1, 2}, {}}));
    EXPECT_EQ(Labels(), (Layers{{0}, {2}, {}})) << "the label of the layer behind";
    // Both merged layers were hidden, yet the result is shown, so the eye is not taken over from
    // either of them.
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(canvas.GetActiveLayerIndex(), 1);
    EXPECT_EQ(history().GetUndoCount(), 0);
    EXPECT_EQ(Undo(), UndoEffect::Nothing);
}

TEST_F(LayerCommandsTest, MergeAllKeepsOneVisibleLayerWithTheBackLabelAndNoHistory) {
    TaggedLayers(3);
    Hide(0);
    Hide(2);
    layers().SelectLayerRow(2);
    // Turns the order into tags 0, 2, 1. The back layer is then no longer the one with the highest
    // tag, so the label {1} proves that position decides, and the move leaves a step for the merge
    // to clear.
    ASSERT_TRUE(layers().MoveLayerUp(2));
    prompter.QueueAnswer(true);
    ASSERT_TRUE(layers().MergeAll());
    EXPECT_EQ(Pictures(), (Layers{{0, 1, 2}}));
    EXPECT_EQ(Labels(), (Layers{{1}}));
    EXPECT_EQ(Shown(), (std::vector<bool>{true}));
    EXPECT_EQ(canvas.GetActiveLayerIndex(), 0);
    EXPECT_EQ(history().GetUndoCount() + history().GetRedoCount(), 0);
}

TEST_F(LayerCommandsTest, MergesAnsweredNoChangeNothing) {
    TaggedLayers(2);
    // Leaves one step that must survive both refusals. No answer is queued, which the prompter
    // treats as No; row 0 is active and has a layer behind it, so the merges are not refused for
    // want of a layer.
    ASSERT_TRUE(layers().InsertLayer());
    EXPECT_FALSE(layers().MergeDown());
    EXPECT_FALSE(layers().MergeAll());
    EXPECT_EQ(Pictures(), (Layers{{0}, {1}, {}}));
    EXPECT_EQ(history().GetUndoCount(), 1);
    EXPECT_TRUE(prompter.Texts().empty());
}

// The three active rows are given separately because undo does not go back to the row that was
// active before the step: after an insert with row 1 active, undo selects row 2.
struct StepCase {
    const char* name;
    std::function<void(Canvas&)> step;
    Layers after;
    int activeAfter;
    int activeAfterUndo;
    int activeAfterRedo;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// What the label pad does to the active layer's label.
void WriteOnTheLabel(Canvas& canvas) {
    LayerCommands& commands = canvas.GetLayerCommands();
    std::unique_ptr<Surface> before = commands.CopyActiveLabel();
    canvas.GetActiveLabelAgent()->FillRectangleI(kInk, 3, 0, 1, 1);
    commands.RecordLabelStep(std::move(before));
}

// Delete works on the active row, so the row is selected first. The result is dropped here; a
// refused delete shows up in the caller as a message or a missing step.
void DeleteLayer(Canvas& canvas, int index) {
    canvas.GetLayerCommands().SelectLayerRow(index);
    canvas.GetLayerCommands().DeleteActiveLayer();
}

class LayerStepTest : public LayerCommandsTest, public ::testing::WithParamInterface<StepCase> {};

// Every layer step undoes to the page it was made on, pictures, labels and eyes, and redoes
// to the page it made; the selection follows the way the layer window's rows do.
TEST_P(LayerStepTest, UndoesAndRedoes) {
    TaggedLayers(3);
    Hide(1);
    layers().SelectLayerRow(1);
    const Layers pictures = Pictures();
    const Layers labels = Labels();
    const std::vector<bool> shown = Shown();

    GetParam().step(canvas);
    // The streamed text is evaluated only when the assertion fails, so indexing the empty list on
    // success does not happen.
    ASSERT_TRUE(prompter.Texts().empty()) << prompter.Texts()[0];
    // Exactly one step is required, because a single Undo below has to bring back the whole page.
    ASSERT_EQ(history().GetUndoCount(), 1);
    const Layers picturesAfter = Pictures();
    const Layers labelsAfter = Labels();
    const std::vector<bool> shownAfter = Shown();
    EXPECT_EQ(picturesAfter, GetParam().after);
    EXPECT_EQ(canvas.GetActiveLayerIndex(), GetParam().activeAfter);

    EXPECT_EQ(Undo(), UndoEffect::Layers);
    EXPECT_EQ(Pictures(), pictures);
    EXPECT_EQ(Labels(), labels);
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(canvas.GetActiveLayerIndex(), GetParam().activeAfterUndo);

    EXPECT_EQ(Redo(), UndoEffect::Layers);
    EXPECT_EQ(Pictures(), picturesAfter);
    EXPECT_EQ(Labels(), labelsAfter);
    EXPECT_EQ(Shown(), shownAfter);
    EXPECT_EQ(canvas.GetActiveLayerIndex(), GetParam().activeAfterRedo);
    EXPECT_TRUE(prompter.Texts().empty());
}

// The last three numbers are the active row after the step, after undo and after redo. For
// DeleteTheLastLayer, two rows remain, so row 1 is active; undo puts the layer back at 2 and
// selects it; redo removes it and falls back to 1.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LayerStepTest,
    ::testing::Values(
        // Undo selects the layer at the removed index, or the last one when it is past the end.
        StepCase{"Insert", [](Canvas& c) { c.GetLayerCommands().InsertLayer(); },
                 Layers{{0}, {1}, {2}, {}}, 1, 2, 2},
        // The restored layer is appended at the back, moved up to index 0 and selected.
        StepCase{"DeleteTheFrontLayer", [](Canvas& c) { DeleteLayer(c, 0); }, Layers{{1}, {2}}, 0,
                 0, 0},
        // The record once kept no eye, and the hidden layer came back shown.
        StepCase{"DeleteAHiddenLayer", [](Canvas& c) { DeleteLayer(c, 1); }, Layers{{0}, {2}}, 1, 1,
                 1},
        StepCase{"DeleteTheLastLayer", [](Canvas& c) { DeleteLayer(c, 2); }, Layers{{0}, {1}}, 1, 2,
                 1},
        StepCase{"MoveDown", [](Canvas& c) { c.GetLayerCommands().MoveLayerDown(1); },
                 Layers{{0}, {2}, {1}}, 2, 1, 2},
        StepCase{"MoveUp", [](Canvas& c) { c.GetLayerCommands().MoveLayerUp(1); },
                 Layers{{1}, {0}, {2}}, 0, 1, 0},
        StepCase{"Label", WriteOnTheLabel, Layers{{0}, {1}, {2}}, 1, 1, 1}),
    CaseName());

TEST_F(LayerCommandsTest, NoStepIsRecordedWhileUndoIsOff) {
    // A separate canvas is needed because the fixture's own keeps ten steps; the last argument of
    // Init is the depth, here 0. This page has no lettering set, and inserting works all the same.
    Canvas page(prompter);
    page.Init(8, 8, kCapacity, 0);
    ASSERT_TRUE(page.AddLayer());
    LayerCommands& commands = page.GetLayerCommands();
    ASSERT_TRUE(commands.InsertLayer());
    ASSERT_TRUE(commands.MoveLayerDown(0));
    // The move made row 1 active, so this removes the moved layer and leaves one.
    ASSERT_TRUE(commands.DeleteActiveLayer());
    // With no history there is nothing to keep a copy for, so callers must accept a null label
    // here.
    EXPECT_EQ(commands.CopyActiveLabel(), nullptr);
    EXPECT_EQ(page.GetLayerCount(), 1u);
    EXPECT_EQ(page.GetUndoHistory()->GetUndoCount(), 0);
    EXPECT_TRUE(prompter.Texts().empty());
}

}  // namespace
}  // namespace tv
