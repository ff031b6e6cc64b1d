/*
 * Steps the undo history and copies a paint step's stored picture, before or after the stroke,
 * into its layer at the recorded position. With no history, no record or a record of another kind,
 * nothing is drawn and the result is false.
 */
#include "view/UndoApplier.h"

#include "canvas/Canvas.h"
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
        // Copying replaces alpha too; blending a transparent stored pixel over the stroke would
        // leave the stroke visible. The blending mode is set again afterwards.
        agent->SetCompositingMode(CompositingMode::SourceCopy);
        agent->DrawImage(*pixels, record.GetX(), record.GetY());
        agent->SetCompositingMode(CompositingMode::SourceOver);
    }
    return true;
}

bool UndoApplier::ApplyUndo() {
    UndoHistory* history = m_canvas.GetUndoHistory();
    const UndoRecord* record = history != nullptr ? history->Undo() : nullptr;
    return record != nullptr && DrawPaintStep(*record, true);
}

bool UndoApplier::ApplyRedo() {
    UndoHistory* history = m_canvas.GetUndoHistory();
    const UndoRecord* record = history != nullptr ? history->Redo() : nullptr;
    return record != nullptr && DrawPaintStep(*record, false);
}

}  // namespace tv
