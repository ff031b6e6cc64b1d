/*
 * Drives a Canvas and a simple PageModel through the same random steps and compares them after
 * each one. A step acts on the canvas first and then on the model, and returns a text that says
 * what it did. Painted pixels are copied from the canvas into the model, so the walk doesn't judge
 * how a brush paints, but whether later undo, redo and layer steps bring exactly those pixels
 * back. Message texts for refused steps are compared too. On a mismatch the walk stops and reports
 * the last steps together with the seed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <random>
#include <sstream>
#include <string>

#include "PageModel.h"
#include "canvas/BrushKind.h"
#include "canvas/Canvas.h"
#include "canvas/UndoApplier.h"
#include "raster/Surface.h"
#include "support/CaseName.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

// A seeded random walk of strokes, handwriting, layer steps, eyes, page growth, undo and redo on
// a small page, checked after every step against PageModel: every layer's picture and label,
// their order and eyes, the active layer and both undo counts. TV_UNDO_WALK_STEPS and
// TV_UNDO_WALK_SEED make the walk longer or take it elsewhere.

constexpr int kStartWidth = 24;
constexpr int kStartHeight = 16;
// Growth stops once a side has reached this. A side of 55 can still gain 3, so 58 is the most a
// page can have.
constexpr int kLargestSide = 56;
// The most layers a page may have; inserting beyond it must be refused.
constexpr int kCapacity = 5;
constexpr int kDefaultUndoDepth = 30;
constexpr int kPressureScale = 1000;
constexpr int kDefaultSteps = 2500;
constexpr unsigned kDefaultSeed = 20261219;
// How many of the latest steps a failure report lists.
constexpr std::size_t kRememberedSteps = 12;

// An unset or empty variable gives the fallback. Text that doesn't start with a number becomes 0
// through atoi.
int NumberFromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

// Packs the rows without gaps, so two pictures can be compared as plain vectors. The width is lost
// in this, which is why LayerMismatch compares the sizes first.
PixelWords PixelsOf(const Surface& surface) {
    PixelWords pixels;
    pixels.reserve(static_cast<std::size_t>(surface.Width()) * surface.Height());
    for (int y = 0; y < surface.Height(); ++y) {
        const std::uint32_t* row = surface.ScanLine(y);
        pixels.insert(pixels.end(), row, row + surface.Width());
    }
    return pixels;
}

// The parameters stand in SetParam's index order: maximum tip, minimum tip, ratio, hardness,
// transparency, minimum alpha.
struct BrushChoice {
    int kind;
    int params[kBrushParamCount];
};

// Kinds with different reach and blending: a hard pencil, a wide soft brush, water colour, the
// eastern brush's halo, and the eraser, which boxes its area in from the page's edges.
constexpr BrushChoice kBrushes[] = {
    {Pencil, {6, 2, 100, 100, 255, 100}},   {SoftBrush, {20, 8, 100, 50, 120, 20}},
    {WaterColor, {14, 4, 100, 60, 90, 10}}, {EasternBrush, {9, 2, 150, 50, 220, 40}},
    {Eraser, {10, 4, 100, 100, 200, 0}},
};

struct WalkCase {
    const char* name;
    int undoDepth;
    // Added to the seed, so that the cases take different walks.
    unsigned seedOffset;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class UndoWalk {
public:
    // The model needs the label of a new layer before the body runs; NewLayerLabel is static and
    // so doesn't depend on the unfinished object.
    UndoWalk(int undoDepth, unsigned seed)
        : m_random(seed),
          m_canvas(m_prompter),
          m_model(kStartWidth, kStartHeight, kCapacity, undoDepth, NewLayerLabel()) {
        m_canvas.Init(kStartWidth, kStartHeight, kCapacity, static_cast<unsigned>(undoDepth));
        m_canvas.GetStroke().SetPressureScale(kPressureScale);
        m_canvas.GetLayerCommands().SetNewLayerLettering(Lettering());
        // An ASSERT can't be used here, because it returns a value-less return from the function,
        // which a constructor doesn't allow.
        EXPECT_TRUE(m_canvas.AddLayer());
        // The first layer's label is taken from the canvas as it is. Labels of layers inserted
        // later are predicted from NewLayerLabel.
        m_model.AddFirstLayer(PixelsOf(*m_canvas.GetLayer(0)->GetLabel()));
    }

    // Runs the steps, checking after each; the text of the first mismatch with the steps that
    // led to it, or an empty text.
    std::string Walk(int steps) {
        for (int step = 0; step < steps; ++step) {
            const std::string action = TakeStep();
            // Recorded before the check, so that the failing step itself is the last line of the
            // report.
            Remember(step, action);
            const std::string mismatch = Mismatch();
            if (!mismatch.empty()) {
                return mismatch + "\nafter:\n" + Recent();
            }
        }
        return "";
    }

private:
    // Made once and kept until the program ends, so the pointer handed to the canvas stays valid
    // for every walk.
    static const Surface* Lettering() {
        static const std::unique_ptr<Surface> lettering = [] {
            auto surface = Surface::Create(7, 3, PixelFormat::Argb);
            DrawAgent::Create(surface.get())->Clear(MakeColor(255, 20, 40, 60));
            return surface;
        }();
        return lettering.get();
    }

    // Draws independently what the label of an inserted layer should look like: white, 180 x 60,
    // with the lettering at (5, 5).
    static PixelWords NewLayerLabel() {
        auto label = Surface::Create(180, 60, PixelFormat::PremultipliedArgb);
        auto agent = DrawAgent::Create(label.get());
        agent->Clear(MakeColor(255, 255, 255, 255));
        agent->DrawImage(*Lettering(), 5, 5);
        return PixelsOf(*label);
    }

    // Gives 0 to bound - 1, so the bound must be at least 1. The standard leaves the
    // distribution's method to the library, so a seed repeats a walk only with the same one.
    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }
    int LayerCount() const { return static_cast<int>(m_model.Layers().size()); }

    std::string TakeStep() {
        // The limits are cumulative percentages: 30 for strokes, 6 for labels, 8 for inserts, 6
        // for deletes, 6 for each direction of move, 5 for eyes, 4 for selecting, 13 for undo, 14
        // for redo and the last 2 for growth. A new kind of step must shift every limit after it.
        const int roll = Below(100);
        if (roll < 30) {
            return PaintStroke();
        }
        if (roll < 36) {
            return WriteLabel();
        }
        if (roll < 44) {
            return Insert();
        }
        if (roll < 50) {
            return Delete();
        }
        if (roll < 56) {
            return Move(true);
        }
        if (roll < 62) {
            return Move(false);
        }
        if (roll < 67) {
            return ToggleVisible();
        }
        if (roll < 71) {
            return Select();
        }
        if (roll < 84) {
            return Undo();
        }
        if (roll < 98) {
            return Redo();
        }
        return Grow();
    }

    PenSample RandomSample(int margin) {
        // The pressure runs from 1 to the full scale and is never zero. A margin of 8 on a width
        // of 24 draws from 40 values and gives x from -8 to 31.
        return PenSample{Below(kPressureScale) + 1, Below(m_model.Width() + 2 * margin) - margin,
                         Below(m_model.Height() + 2 * margin) - margin};
    }

    std::string PaintStroke() {
        const BrushChoice& brush = kBrushes[Below(std::size(kBrushes))];
        PenState& pen = m_canvas.GetPenState();
        pen.SetKind(brush.kind);
        for (int index = 0; index < kBrushParamCount; ++index) {
            pen.SetParam(index, brush.params[index]);
        }
        pen.SetColor(MakeColor(Below(256), Below(256), Below(256), Below(256)));
        // Now and then the stroke begins off the page and enters it.
        const PenSample first = RandomSample(Below(5) == 0 ? 8 : 0);
        // The right and bottom edges count as on the page here: x equal to the width passes,
        // though no pixel lies there.
        const bool onPage = first.x >= 0 && first.y >= 0 && first.x <= m_model.Width() &&
                            first.y <= m_model.Height();
        Stroke& stroke = m_canvas.GetStroke();
        stroke.Press(first);
        if (onPage) {
            // A press on the page drops the undone steps at once, even if the stroke ends without
            // recording a step. The model must do it here, as Paint is told only whether a step
            // was recorded.
            m_model.DiscardRedo();
        }
        const int samples = Below(6);
        for (int sample = 0; sample < samples; ++sample) {
            stroke.Sample(RandomSample(4));
            // Flushing at random lets samples reach the page singly or several at a time.
            if (Below(2) == 0) {
                stroke.Flush();
            }
        }
        // Samples may still be waiting after the loop, so they are flushed before the release ends
        // the stroke.
        stroke.Flush();
        const bool recorded = stroke.Release();
        // Adds to the action's text only; the step fails through Mismatch, which compares the same
        // layers. The text then tells that the stroke itself did the damage.
        std::string changed = ChangedBesidesActivePicture();
        m_model.Paint(PixelsOf(*m_canvas.GetActiveLayer()->GetPicture()), recorded);
        return "stroke of kind " + std::to_string(brush.kind) + " on layer " +
               std::to_string(m_model.Active()) + (recorded ? "" : " (no step)") + changed;
    }

    // A stroke may change its own layer's picture and nothing else.
    std::string ChangedBesidesActivePicture() const {
        for (int index = 0; index < LayerCount(); ++index) {
            const ModelLayer& layer = m_model.Layers()[index];
            // The active layer's picture is left out, but its label is compared like the others.
            if ((index != m_model.Active() &&
                 PixelsOf(*m_canvas.GetLayer(index)->GetPicture()) != layer.picture) ||
                PixelsOf(*m_canvas.GetLayer(index)->GetLabel()) != layer.label) {
                return " CHANGED LAYER " + std::to_string(index);
            }
        }
        return "";
    }

    std::string WriteLabel() {
        LayerCommands& layers = m_canvas.GetLayerCommands();
        Stroke& stroke = m_canvas.GetStroke();
        // Copied before the pen touches the label, because it becomes the state that undoing this
        // step restores.
        std::unique_ptr<Surface> before = layers.CopyActiveLabel();
        stroke.PressLabel(PenSample{100, Below(180), Below(60)});
        // Counts down to zero inclusive, so there are one to four samples: a draw of 0 still gives
        // one.
        for (int sample = Below(4); sample >= 0; --sample) {
            stroke.Sample(PenSample{100, Below(180), Below(60)});
        }
        stroke.FlushLabel();
        stroke.ReleaseLabel();
        // The step is recorded only after the writing is released, when the label has its final
        // pixels.
        layers.RecordLabelStep(std::move(before));
        m_model.WriteLabel(PixelsOf(*m_canvas.GetActiveLayer()->GetLabel()));
        return "label on layer " + std::to_string(m_model.Active());
    }

    std::string Insert() {
        m_canvas.GetLayerCommands().InsertLayer();
        // The model decides whether the step should have been refused. If so, Mismatch expects
        // exactly this message, and otherwise none at all.
        if (!m_model.Insert()) {
            m_expectedText = "Can't insert layer. Maximum reached.";
        }
        return "insert";
    }

    std::string Delete() {
        // Read first, since deleting can change the active index and the report should name the
        // layer that was deleted.
        const int active = m_model.Active();
        m_canvas.GetLayerCommands().DeleteActiveLayer();
        if (!m_model.DeleteActive()) {
            m_expectedText = "Can't delete layer.";
        }
        return "delete layer " + std::to_string(active);
    }

    // Sometimes an index the window could not offer, to see it refused.
    std::string Move(bool down) {
        // One more than the valid indexes, so with three layers the index 3 can come up, which
        // names no layer.
        const int index = Below(LayerCount() + 1);
        if (down) {
            m_canvas.GetLayerCommands().MoveLayerDown(index);
            if (!m_model.MoveDown(index)) {
                m_expectedText = "Can't move layer down.";
            }
        } else {
            m_canvas.GetLayerCommands().MoveLayerUp(index);
            if (!m_model.MoveUp(index)) {
                m_expectedText = "Can't move layer up.";
            }
        }
        return std::string(down ? "move down " : "move up ") + std::to_string(index);
    }

    std::string ToggleVisible() {
        const int index = Below(LayerCount());
        m_canvas.GetLayerCommands().ToggleLayerVisible(index);
        m_model.ToggleVisible(index);
        return "toggle eye " + std::to_string(index);
    }

    std::string Select() {
        const int index = Below(LayerCount());
        m_canvas.GetLayerCommands().SelectLayerRow(index);
        m_model.Select(index);
        return "select " + std::to_string(index);
    }

    std::string Undo() {
        const UndoEffect effect = UndoApplier(m_canvas).ApplyUndo();
        const bool undone = m_model.Undo();
        // The canvas and the model must agree on whether there was a step to undo. A disagreement
        // is marked in the action's text and so shows in the report if the comparison fails.
        return std::string("undo") + (undone == (effect != UndoEffect::Nothing) ? "" : " MISSED");
    }

    std::string Redo() {
        const UndoEffect effect = UndoApplier(m_canvas).ApplyRedo();
        const bool redone = m_model.Redo();
        return std::string("redo") + (redone == (effect != UndoEffect::Nothing) ? "" : " MISSED");
    }

    std::string Grow() {
        // Each side gains 0 to 3 pixels, independently of the other. Both can be 0, and GrowPage
        // must accept that as well.
        const int dw = m_model.Width() < kLargestSide ? Below(4) : 0;
        const int dh = m_model.Height() < kLargestSide ? Below(4) : 0;
        EXPECT_TRUE(m_canvas.GrowPage(static_cast<unsigned>(dw), static_cast<unsigned>(dh)));
        m_model.Grow(dw, dh);
        return "grow " + std::to_string(dw) + " " + std::to_string(dh);
    }

    std::string Mismatch() {
        std::ostringstream out;
        const std::vector<std::string> texts = m_prompter.Texts();
        const std::vector<std::string> expected = m_expectedText.empty()
                                                      ? std::vector<std::string>{}
                                                      : std::vector<std::string>{m_expectedText};
        // Texts and expectation are both cleared after they are copied, so each step answers only
        // for its own messages.
        m_prompter.Forget();
        m_expectedText.clear();
        // The checks run from the coarse to the fine and only the first difference is reported.
        // The layer counts must agree before LayerMismatch runs, since it fetches canvas layers by
        // the model's indexes.
        if (texts != expected) {
            out << "told " << texts.size() << " texts, the first '"
                << (texts.empty() ? "" : texts[0]) << "'";
        } else if (static_cast<int>(m_canvas.GetLayerCount()) != LayerCount()) {
            out << m_canvas.GetLayerCount() << " layers, want " << LayerCount();
        } else if (m_canvas.GetActiveLayerIndex() != m_model.Active()) {
            out << "layer " << m_canvas.GetActiveLayerIndex() << " active, want "
                << m_model.Active();
        } else if (m_canvas.GetUndoHistory()->GetUndoCount() != m_model.UndoCount() ||
                   m_canvas.GetUndoHistory()->GetRedoCount() != m_model.RedoCount()) {
            out << "undo/redo counts " << m_canvas.GetUndoHistory()->GetUndoCount() << "/"
                << m_canvas.GetUndoHistory()->GetRedoCount() << ", want " << m_model.UndoCount()
                << "/" << m_model.RedoCount();
        } else {
            out << LayerMismatch();
        }
        return out.str();
    }

    std::string LayerMismatch() const {
        for (int index = 0; index < LayerCount(); ++index) {
            const Layer& layer = *m_canvas.GetLayer(index);
            const ModelLayer& want = m_model.Layers()[index];
            // Compared before the pixels, because pictures of different shape but equal area could
            // give equal vectors.
            if (layer.GetPicture()->Width() != m_model.Width() ||
                layer.GetPicture()->Height() != m_model.Height()) {
                return "layer " + std::to_string(index) + " has the wrong size";
            }
            if (PixelsOf(*layer.GetPicture()) != want.picture) {
                return "layer " + std::to_string(index) + ": picture differs";
            }
            if (PixelsOf(*layer.GetLabel()) != want.label) {
                return "layer " + std::to_string(index) + ": label differs";
            }
            if (layer.IsVisible() != want.visible) {
                return "layer " + std::to_string(index) + ": eye differs";
            }
        }
        return "";
    }

    // Keeps a sliding window: the oldest line goes as soon as there are more than
    // kRememberedSteps.
    void Remember(int step, const std::string& action) {
        m_recent.push_back(std::to_string(step) + ": " + action);
        if (m_recent.size() > kRememberedSteps) {
            m_recent.pop_front();
        }
    }

    std::string Recent() const {
        std::string text;
        for (const std::string& line : m_recent) {
            text += "  " + line + "\n";
        }
        return text;
    }

    std::mt19937 m_random;
    // Must stay declared before the canvas, which is constructed with it and is destroyed before
    // it.
    ScriptedPrompter m_prompter;
    Canvas m_canvas;
    PageModel m_model;
    // Set by a step that the model refuses and cleared by the next Mismatch; empty means that no
    // message may appear.
    std::string m_expectedText;
    std::deque<std::string> m_recent;
};

class UndoWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(UndoWalkTest, PageFollowsTheModelAtEveryStep) {
    const int steps = NumberFromEnvironment("TV_UNDO_WALK_STEPS", kDefaultSteps);
    // The environment replaces only the base seed, and the case's offset is still added. To repeat
    // a reported walk, set the variable to the reported seed less that offset.
    const unsigned seed =
        static_cast<unsigned>(NumberFromEnvironment("TV_UNDO_WALK_SEED", kDefaultSeed)) +
        GetParam().seedOffset;
    UndoWalk walk(GetParam().undoDepth, seed);
    // An empty text means that every step matched, so a failure prints the mismatch and the steps
    // before it.
    EXPECT_EQ(walk.Walk(steps), "") << "seed " << seed;
}

// A depth of 3 makes the history forget old steps often, while 30 allows long runs of undo and
// redo.
INSTANTIATE_TEST_SUITE_P(Depths, UndoWalkTest,
                         ::testing::Values(WalkCase{"ShallowHistory", 3, 0},
                                           WalkCase{"DefaultHistory", kDefaultUndoDepth, 1}),
                         CaseName());

}  // namespace
}  // namespace tv
