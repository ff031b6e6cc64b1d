#pragma once

namespace tv {

class Canvas;
class UndoRecord;

// What applying a step changed, so that the caller redraws what shows it.
enum class UndoEffect {
    Nothing,
    // A stroke's area of a layer picture.
    Pixels,
    // The layer stack or a label: the layer window shows it too.
    Layers,
};

// Applies the records of the undo history to the page, one step back or forward. A painted
// stroke puts back its layer's area as it was before or after the stroke; the steps of layer
// operations replay through the layer commands, which tell their own refusals.
class UndoApplier {
public:
    explicit UndoApplier(Canvas& canvas) : m_canvas(canvas) {}

    UndoEffect ApplyUndo();
    UndoEffect ApplyRedo();

private:
    UndoEffect Apply(const UndoRecord* record, bool undo);
    bool DrawPaintStep(const UndoRecord& record, bool undo);

    Canvas& m_canvas;
};

}  // namespace tv
