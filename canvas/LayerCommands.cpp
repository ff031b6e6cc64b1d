/*
 * Changes the canvas's layer stack, in which index 0 is the front and the last index the back.
 * Commands run a row operation first and push an undo record only after it succeeds. ApplyUndo and
 * ApplyRedo go back through the row operations, not the commands, so a replay never records
 * itself. Records name layers by position, so they fit only the stack as it stood around their
 * step; the merges, which record nothing, therefore clear the history.
 */
#include "canvas/LayerCommands.h"

#include <utility>

#include "canvas/Canvas.h"
#include "canvas/Prompter.h"
#include "raster/Surface.h"

namespace tv {

namespace {

constexpr const char* kMergeQuestion = "Merge layers? Merge can't be undone.";

// Undo records keep straight pixels, whatever the layer's own form.
std::unique_ptr<Surface> CopyWhole(const Surface* surface) {
    if (surface == nullptr) {
        return nullptr;
    }
    return surface->CloneRegion(Rect{0, 0, surface->Width(), surface->Height()}, PixelFormat::Argb);
}

}  // namespace

// A layer's pixels changed under the composites: the view makes them again. Adding, removing,
// moving, choosing or hiding layers leaves every picture as it is, and the view follows those
// changes by the stack it reads.
void LayerCommands::ContentChanged() { m_canvas.SetCompositeStale(true); }

// Undo is off both without a history and with one of capacity 0; callers then skip making copies.
bool LayerCommands::UndoEnabled() const {
    const UndoHistory* history = m_canvas.GetUndoHistory();
    return history != nullptr && history->GetCapacity() > 0;
}

bool LayerCommands::InsertLayerRow() {
    if (m_canvas.GetLayerCount() >= m_canvas.GetCapacity()) {
        m_canvas.GetPrompter().TellFailure(Failure::InsertLayerMaximum);
        return false;
    }
    if (!m_canvas.AddLayer()) {
        return false;
    }
    const int added = static_cast<int>(m_canvas.GetLayerCount()) - 1;
    // This runs for a restored layer too, whose saved label is drawn over the lettering
    // afterwards.
    if (DrawAgent* label = m_canvas.GetLabelAgent(added); label != nullptr && m_lettering) {
        label->DrawImage(*m_lettering, 5, 5);
    }
    return true;
}

bool LayerCommands::DeleteLayerRow(int index) {
    // The count is tested first, so the canvas is never asked to delete the only layer.
    if (m_canvas.GetLayerCount() <= 1 || !m_canvas.DeleteLayer(index)) {
        m_canvas.GetPrompter().TellFailure(Failure::DeleteLayer);
        return false;
    }
    return true;
}

bool LayerCommands::MoveLayerRowDown(int index) {
    // The back layer has nothing behind it: with three layers, index 2 is refused here.
    if (index >= static_cast<int>(m_canvas.GetLayerCount()) - 1 || !m_canvas.MoveLayerDown(index)) {
        m_canvas.GetPrompter().TellFailure(Failure::MoveLayerDown);
        return false;
    }
    // The moved layer now stands one place further back, so the selection follows it there.
    SelectLayerRow(index + 1);
    return true;
}

bool LayerCommands::MoveLayerRowUp(int index) {
    if (index <= 0 || !m_canvas.MoveLayerUp(index)) {
        m_canvas.GetPrompter().TellFailure(Failure::MoveLayerUp);
        return false;
    }
    SelectLayerRow(index - 1);
    return true;
}

void LayerCommands::SelectLayerRow(int index) {
    if (index >= 0 && index < static_cast<int>(m_canvas.GetLayerCount())) {
        m_canvas.SetActiveLayerIndex(index);
    }
}

void LayerCommands::SelectWithin(int index) {
    const int last = static_cast<int>(m_canvas.GetLayerCount()) - 1;
    // After a delete the same index names the layer that was behind. Deleting index 2 of three
    // leaves last = 1, so 1 is chosen; deleting index 0 keeps 0.
    SelectLayerRow(index < last ? index : last);
}

void LayerCommands::ToggleLayerVisible(int index) {
    if (Layer* layer = m_canvas.GetLayer(index)) {
        layer->SetVisible(!layer->IsVisible());
    }
}

// Takes the content over, surfaces included; the caller's copy is spent after the call.
void LayerCommands::Push(UndoKind kind, UndoContent content) {
    auto record = std::make_unique<UndoRecord>();
    record->Set(kind, std::move(content));
    m_canvas.PushUndo(std::move(record));
}

bool LayerCommands::InsertLayer() {
    if (!InsertLayerRow()) {
        return false;
    }
    if (UndoEnabled()) {
        UndoContent content;
        // Insertion appends at the back, so the new layer is the last one.
        content.layerIndex = static_cast<int>(m_canvas.GetLayerCount()) - 1;
        Push(UndoKind::InsertLayerStep, std::move(content));
    }
    return true;
}

bool LayerCommands::DeleteActiveLayer() {
    const int index = m_canvas.GetActiveLayerIndex();
    Layer* layer = m_canvas.GetActiveLayer();
    // With nothing to record, or only one layer, the row operation decides alone and tells any
    // refusal; no label is copied.
    if (!UndoEnabled() || layer == nullptr || m_canvas.GetLayerCount() <= 1) {
        if (!DeleteLayerRow(index)) {
            return false;
        }
        SelectWithin(index);
        return true;
    }
    UndoContent content;
    content.layerIndex = index;
    // Read now, because the layer is gone once the row is deleted.
    content.layerVisible = layer->IsVisible();
    // Without its label the deletion could not be undone, so it is not made.
    content.beforeLabel = CopyWhole(layer->GetLabel());
    if (!content.beforeLabel) {
        m_canvas.GetPrompter().TellFailure(Failure::UndoImage);
        return false;
    }
    // The step keeps the deleted picture itself, exactly as it was: it would go with the layer
    // anyway, and a page-size copy would cost more than all the rest of the delete.
    content.beforePicture = layer->TakePicture();
    if (!DeleteLayerRow(index)) {
        // The refused layer stays in the stack, and drawing code such as the merges dereferences
        // its picture, so it must get it back.
        layer->SetPicture(std::move(content.beforePicture));
        return false;
    }
    Push(UndoKind::DeleteLayerStep, std::move(content));
    SelectWithin(index);
    return true;
}

bool LayerCommands::MoveLayerDown(int index) {
    if (!MoveLayerRowDown(index)) {
        return false;
    }
    if (UndoEnabled()) {
        UndoContent content;
        // The record holds where the layer ended. Moving layer 1 down stores 2: undo moves 2 up,
        // redo moves 2 - 1 = 1 down.
        content.layerIndex = index + 1;
        Push(UndoKind::MoveDownStep, std::move(content));
    }
    return true;
}

bool LayerCommands::MoveLayerUp(int index) {
    if (!MoveLayerRowUp(index)) {
        return false;
    }
    if (UndoEnabled()) {
        UndoContent content;
        // Again the place after the move: moving layer 2 up stores 1, and redo starts from 1 + 1 =
        // 2.
        content.layerIndex = index - 1;
        Push(UndoKind::MoveUpStep, std::move(content));
    }
    return true;
}

bool LayerCommands::MergeDown() {
    if (!m_canvas.GetPrompter().AskYesNo(kMergeQuestion)) {
        return false;
    }
    const int active = m_canvas.GetActiveLayerIndex();
    // The back layer has no partner: active 2 of three gives 2 + 1 >= 3.
    if (active + 1 >= static_cast<int>(m_canvas.GetLayerCount())) {
        m_canvas.GetPrompter().TellFailure(Failure::NoLayerToMergeDown);
        return false;
    }
    // Hidden layers merge all the same; the result keeps the label of the layer behind.
    const Layer* front = m_canvas.GetLayer(active);
    // The front picture must be drawn before its row is deleted, since the deletion takes the
    // picture with it.
    m_canvas.GetPictureAgent(active + 1)->DrawImage(*front->GetPicture(), 0, 0);
    // Marked before the deletion, because the pixels behind have changed even if that is refused.
    ContentChanged();
    if (!DeleteLayerRow(active)) {
        return false;
    }
    // Deleting the front row shifts the merged layer from active + 1 to active, so the same index
    // now names it.
    SelectLayerRow(active);
    m_canvas.GetLayer(active)->SetVisible(true);
    // Older records count positions in the unmerged stack and would act on the wrong layers.
    m_canvas.GetUndoHistory()->Clear();
    return true;
}

bool LayerCommands::MergeAll() {
    if (!m_canvas.GetPrompter().AskYesNo(kMergeQuestion)) {
        return false;
    }
    const int count = static_cast<int>(m_canvas.GetLayerCount());
    if (count <= 1) {
        m_canvas.GetPrompter().TellFailure(Failure::NoLayerToMerge);
        return false;
    }
    // Drawn from the back forwards onto the back-most picture, so the front-most ends on top.
    DrawAgent* back = m_canvas.GetPictureAgent(count - 1);
    // With four layers, 2, 1 and 0 are drawn onto 3 in that order.
    for (int index = count - 2; index >= 0; --index) {
        back->DrawImage(*m_canvas.GetLayer(index)->GetPicture(), 0, 0);
    }
    ContentChanged();
    // Each deletion moves the rest forward, so row 0 is always the next to go. Four layers take
    // three rounds, and the merged back layer ends at index 0.
    for (int round = 0; round < count - 1; ++round) {
        DeleteLayerRow(0);
    }
    m_canvas.GetLayer(0)->SetVisible(true);
    SelectLayerRow(0);
    m_canvas.GetUndoHistory()->Clear();
    return true;
}

std::unique_ptr<Surface> LayerCommands::CopyActiveLabel() const {
    const Layer* layer = m_canvas.GetActiveLayer();
    if (!UndoEnabled() || layer == nullptr) {
        return nullptr;
    }
    return CopyWhole(layer->GetLabel());
}

// The step goes to the layer active now, so the active layer must be the same one as when
// CopyActiveLabel made the before copy.
void LayerCommands::RecordLabelStep(std::unique_ptr<Surface> before) {
    const Layer* layer = m_canvas.GetActiveLayer();
    if (!UndoEnabled() || layer == nullptr) {
        return;
    }
    UndoContent content;
    content.layerIndex = m_canvas.GetActiveLayerIndex();
    content.beforeLabel = std::move(before);
    content.afterLabel = CopyWhole(layer->GetLabel());
    Push(UndoKind::LabelStep, std::move(content));
}

void LayerCommands::DrawLabel(int index, const Surface* label) {
    // Labels are opaque, so drawing over replaces them.
    if (DrawAgent* agent = m_canvas.GetLabelAgent(index); agent != nullptr && label != nullptr) {
        agent->DrawImage(*label, 0, 0);
    }
}

// Appends a fresh layer at the back, fills it from the record and walks it forward to its old
// place. A layer deleted from index 1 of four comes back at 3 and moves to 2, then 1. When the
// stack is full, the insertion is refused and nothing is restored.
bool LayerCommands::RestoreDeletedLayer(const UndoRecord& record) {
    if (!InsertLayerRow()) {
        return false;
    }
    int index = static_cast<int>(m_canvas.GetLayerCount()) - 1;
    // The picture is drawn, not handed over, so the record keeps it for a further undo after a
    // redo.
    if (const Surface* picture = record.GetBeforePicture()) {
        m_canvas.GetPictureAgent(index)->DrawImage(*picture, 0, 0);
    }
    DrawLabel(index, record.GetBeforeLabel());
    m_canvas.GetLayer(index)->SetVisible(record.IsLayerVisible());
    // Uses the canvas's own move, which neither selects at each step nor tells a refusal; if a
    // move is refused, the layer stays and is selected where it got to.
    while (index > record.GetLayerIndex() && m_canvas.MoveLayerUp(index)) {
        --index;
    }
    SelectLayerRow(index);
    return true;
}

// The result says whether the kind belongs to layers, not whether the row operation succeeded;
// refusals are told by the row operations.
bool LayerCommands::ApplyUndo(const UndoRecord& record) {
    const int index = record.GetLayerIndex();
    switch (record.GetKind()) {
        case UndoKind::InsertLayerStep:
            if (DeleteLayerRow(index)) {
                // An inserted layer was the back one, so its index is now past the end and the new
                // last layer is chosen.
                SelectWithin(index);
            }
            return true;
        case UndoKind::DeleteLayerStep:
            RestoreDeletedLayer(record);
            return true;
        case UndoKind::MoveDownStep:
            MoveLayerRowUp(index);
            return true;
        case UndoKind::MoveUpStep:
            MoveLayerRowDown(index);
            return true;
        case UndoKind::LabelStep:
            DrawLabel(index, record.GetBeforeLabel());
            return true;
        case UndoKind::PaintStep:
            break;
    }
    return false;
}

bool LayerCommands::ApplyRedo(const UndoRecord& record) {
    const int index = record.GetLayerIndex();
    switch (record.GetKind()) {
        case UndoKind::InsertLayerStep:
            // The recorded index is not needed, since insertion appends at the back again.
            InsertLayerRow();
            return true;
        case UndoKind::DeleteLayerStep:
            if (DeleteLayerRow(index)) {
                SelectWithin(index);
            }
            return true;
        case UndoKind::MoveDownStep:
            // Starts from the place before the move, one in front of the recorded one.
            MoveLayerRowDown(index - 1);
            return true;
        case UndoKind::MoveUpStep:
            MoveLayerRowUp(index + 1);
            return true;
        case UndoKind::LabelStep:
            DrawLabel(index, record.GetAfterLabel());
            return true;
        case UndoKind::PaintStep:
            break;
    }
    return false;
}

}  // namespace tv
