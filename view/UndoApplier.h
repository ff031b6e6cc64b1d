#pragma once

namespace tv {

class Canvas;
class UndoRecord;
struct ViewState;

// Applies the records of the undo history to the page, one step back or forward. A painted
// stroke puts back its layer's area as it was before or after the stroke; the records of layer
// operations are applied by the layer window's operations and are left alone here.
class UndoApplier {
public:
    UndoApplier(Canvas& canvas, ViewState& state) : m_canvas(canvas), m_state(state) {}

    // True when pixels changed, so the whole view is to be redrawn.
    bool ApplyUndo();
    bool ApplyRedo();

private:
    bool DrawPaintStep(const UndoRecord& record, bool undo);

    Canvas& m_canvas;
    ViewState& m_state;
};

}  // namespace tv
