#include "canvas/UndoApplier.h"

#include "canvas/Canvas.h"
#include "canvas/LayerCommands.h"
#include "canvas/UndoRecord.h"
#include "canvas/UndoTiles.h"
#include "raster/Surface.h"

namespace tv {

bool UndoApplier::ExchangePaintStep(UndoRecord& record) {
    if (record.GetKind() != UndoKind::PaintStep) {
        return false;
    }
    const Layer* layer = m_canvas.GetLayer(record.GetLayerIndex());
    UndoTiles* tiles = record.GetPictureTiles();
    if (layer != nullptr && layer->GetPicture() != nullptr && tiles != nullptr) {
        tiles->Exchange(*layer->GetPicture());
    }
    return true;
}

UndoEffect UndoApplier::Apply(UndoRecord* record, bool undo) {
    if (record == nullptr) {
        return UndoEffect::Nothing;
    }
    if (ExchangePaintStep(*record)) {
        return UndoEffect::Pixels;
    }
    LayerCommands& layers = m_canvas.GetLayerCommands();
    const bool applied = undo ? layers.ApplyUndo(*record) : layers.ApplyRedo(*record);
    return applied ? UndoEffect::Layers : UndoEffect::Nothing;
}

// A stroke still under way is the newest step: it is recorded first, so that the steps keep
// their order and an undo takes that stroke back.
void UndoApplier::EndStroke() { m_canvas.GetStroke().Release(); }

UndoEffect UndoApplier::ApplyUndo() {
    EndStroke();
    UndoHistory* history = m_canvas.GetUndoHistory();
    return Apply(history != nullptr ? history->Undo() : nullptr, true);
}

UndoEffect UndoApplier::ApplyRedo() {
    EndStroke();
    UndoHistory* history = m_canvas.GetUndoHistory();
    return Apply(history != nullptr ? history->Redo() : nullptr, false);
}

}  // namespace tv
