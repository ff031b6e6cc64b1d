#pragma once

#include <memory>

#include "canvas/UndoRecord.h"

namespace tv {

class Canvas;
class Surface;

// What a person does to the layer stack, for the layer window and the headless tool alike.
//
// The row operations change the stack and tell their refusals; they record nothing, so that undo
// and redo replay steps through them. The commands are the layer window's menu items: a row
// operation and the undo step it makes. Every change marks the page's composites stale.
class LayerCommands {
public:
    explicit LayerCommands(Canvas& canvas) : m_canvas(canvas) {}

    // The lettering drawn at (5, 5) on the label of every inserted layer; without one the label
    // stays white. Not owned.
    void SetNewLayerLettering(const Surface* lettering) { m_lettering = lettering; }

    // Appends a layer at the back, not active.
    bool InsertLayerRow();
    bool DeleteLayerRow(int index);
    // Both make the moved layer the active one.
    bool MoveLayerRowDown(int index);
    bool MoveLayerRowUp(int index);
    // An index past the stack changes nothing.
    void SelectLayerRow(int index);
    void ToggleLayerVisible(int index);

    // The commands; each returns true when the page changed.
    bool InsertLayer();
    bool DeleteActiveLayer();
    bool MoveLayerDown(int index);
    bool MoveLayerUp(int index);
    // Both ask first and cannot be undone: they empty the history.
    bool MergeDown();
    bool MergeAll();

    // The label pad's step: a copy of the label before writing, then the step when the pad
    // closes, changed or not. Both do nothing while undo is off.
    std::unique_ptr<Surface> CopyActiveLabel() const;
    void RecordLabelStep(std::unique_ptr<Surface> before);

    // Replays a step of a layer kind; false for a paint step, which is not a layer's.
    bool ApplyUndo(const UndoRecord& record);
    bool ApplyRedo(const UndoRecord& record);

private:
    bool UndoEnabled() const;
    void Push(UndoKind kind, UndoContent content);
    bool RestoreDeletedLayer(const UndoRecord& record);
    void DrawLabel(int index, const Surface* label);
    // Selects the index, or the last layer when the index is past the end.
    void SelectWithin(int index);
    void ContentChanged();

    Canvas& m_canvas;
    const Surface* m_lettering = nullptr;
};

}  // namespace tv
