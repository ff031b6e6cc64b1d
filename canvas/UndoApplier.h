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
// stroke exchanges the tiles it keeps with its layer's, which puts back the pixels of before or
// after the stroke; the steps of layer operations replay through the layer commands, which tell
// their own refusals.
class UndoApplier {
public:
    explicit UndoApplier(Canvas& canvas) : m_canvas(canvas) {}

    UndoEffect ApplyUndo();
    UndoEffect ApplyRedo();

private:
    void EndStroke();
    UndoEffect Apply(UndoRecord* record, bool undo);
    bool ExchangePaintStep(UndoRecord& record);

    Canvas& m_canvas;
};

}  // namespace tv
