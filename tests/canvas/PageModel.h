#pragma once

#include <cstdint>
#include <vector>

#include "canvas/UndoRecord.h"

namespace tv {

using PixelWords = std::vector<std::uint32_t>;

struct ModelLayer {
    PixelWords picture;
    PixelWords label;
    bool visible = true;
};

// One step as the model remembers it: whole pictures where the page keeps less, so that the
// model never depends on which area the page chose to keep.
struct ModelStep {
    UndoKind kind = UndoKind::PaintStep;
    int index = 0;
    // A paint step's picture, or a label step's label, before and after; a paint step's at the
    // page size of its time.
    PixelWords before;
    PixelWords after;
    int width = 0;
    int height = 0;
    ModelLayer deleted;
};

// What a page of layers with an undo history should hold, written as plainly as possible: the
// stack is a vector, the history a vector and a position in it. Strokes are not predicted; their
// result is taken from the page and then expected to come back and go away with undo and redo.
class PageModel {
public:
    PageModel(int width, int height, int capacity, int undoDepth, PixelWords newLabel);

    const std::vector<ModelLayer>& Layers() const { return m_layers; }
    int Active() const { return m_active; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int UndoCount() const { return m_pos; }
    int RedoCount() const { return static_cast<int>(m_steps.size()) - m_pos; }

    // The page's first layer, which no step made; its label is plain white.
    void AddFirstLayer(PixelWords whiteLabel);
    void Select(int index) { m_active = index; }
    void ToggleVisible(int index) { m_layers[index].visible = !m_layers[index].visible; }

    // Each false when the layer window refuses, and then nothing changes.
    bool Insert();
    bool DeleteActive();
    bool MoveDown(int index);
    bool MoveUp(int index);

    // A stroke begun on the page drops what could be redone, whether or not it becomes a step.
    void DiscardRedo();
    void Paint(PixelWords after, bool recorded);
    void WriteLabel(PixelWords after);
    void Grow(int dw, int dh);

    // False when there is nothing to undo or redo.
    bool Undo();
    bool Redo();

private:
    void Push(ModelStep step);
    void Unapply(const ModelStep& step);
    void Reapply(const ModelStep& step);
    void Erase(int index);
    void Restore(const ModelStep& step);
    void PutChanged(const ModelStep& step, const PixelWords& pixels);
    void SelectWithin(int index);
    PixelWords Blank() const;
    PixelWords Widened(const PixelWords& picture, int width, int height) const;

    int m_width;
    int m_height;
    int m_capacity;
    int m_undoDepth;
    PixelWords m_newLabel;
    std::vector<ModelLayer> m_layers;
    int m_active = 0;
    std::vector<ModelStep> m_steps;
    int m_pos = 0;
};

}  // namespace tv
