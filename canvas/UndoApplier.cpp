#include "canvas/UndoApplier.h"

#include "canvas/Canvas.h"
#include "canvas/LayerCommands.h"
#include "canvas/UndoRecord.h"
#include "raster/Surface.h"

namespace tv {

bool UndoApplier::DrawPaintStep(const UndoRecord& record, bool undo) {
    if (record.GetKind() != UndoKind::PaintStep) {
        return false;
    }
    const Surface* pixels = undo ? record.GetBeforePicture() : record.GetAfterPicture();
    if (DrawAgent* agent = m_canvas.GetPictureAgent(record.GetLayerIndex());
        agent != nullptr && pixels != nullptr) {
        agent->SetCompositingMode(CompositingMode::SourceCopy);
        agent->DrawImage(*pixels, record.GetX(), record.GetY());
        agent->SetCompositingMode(CompositingMode::SourceOver);
    }
    return true;
}

UndoEffect UndoApplier::Apply(const UndoRecord* record, bool undo) {
    if (record == nullptr) {
        return UndoEffect::Nothing;
    }
    if (DrawPaintStep(*record, undo)) {
        return UndoEffect::Pixels;
    }
    LayerCommands& layers = m_canvas.GetLayerCommands();
    const bool applied = undo ? layers.ApplyUndo(*record) : layers.ApplyRedo(*record);
    return applied ? UndoEffect::Layers : UndoEffect::Nothing;
}

UndoEffect UndoApplier::ApplyUndo() {
    UndoHistory* history = m_canvas.GetUndoHistory();
    return Apply(history != nullptr ? history->Undo() : nullptr, true);
}

UndoEffect UndoApplier::ApplyRedo() {
    UndoHistory* history = m_canvas.GetUndoHistory();
    return Apply(history != nullptr ? history->Redo() : nullptr, false);
}

}  // namespace tv
