#pragma once

namespace tv {

class Canvas;
class UndoRecord;

// Applies the records of the undo history to the page, one step back or forward. A painted
// stroke puts back its layer's area as it was before or after the stroke; the records of layer
// operations are applied by the layer window's operations and are left alone here.
class UndoApplier {
public:
    explicit UndoApplier(Canvas& canvas) : m_canvas(canvas) {}

    // True when pixels changed, so the whole view is to be redrawn.
    bool ApplyUndo();
    bool ApplyRedo();

private:
    bool DrawPaintStep(const UndoRecord& record, bool undo);

    Canvas& m_canvas;
};

}  // namespace tv
