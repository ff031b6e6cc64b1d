#pragma once

#include <memory>

#include "canvas/UndoTiles.h"

namespace tv {

class Surface;

// The kinds of step the history records.
enum class UndoKind : int {
    InsertLayerStep = 0,
    DeleteLayerStep = 1,
    PaintStep = 2,
    MoveDownStep = 3,
    MoveUpStep = 4,
    LabelStep = 5,
};

// What one step keeps: its layer, where its pixels go, and the pictures of both directions.
struct UndoContent {
    int layerIndex = 0;
    int x = 0;
    int y = 0;
    std::unique_ptr<Surface> beforePicture;
    std::unique_ptr<Surface> afterPicture;
    std::unique_ptr<Surface> beforeLabel;
    std::unique_ptr<Surface> afterLabel;
    // Whether a deleted layer was shown, so that it comes back as it went.
    bool layerVisible = true;
};

// One undoable step: which kind, which layer, and the pixels needed to go both ways. Paint steps
// keep only the tiles the stroke wrote into, with (x, y) the top-left of what it painted; label
// edits keep whole clones, and a deletion the deleted layer's own picture with a clone of its
// label. Every clone is a straight (non-premultiplied) surface; the tiles and the deleted picture
// keep the layer's premultiplied form. Any of them may be missing when it could not be had, and
// applying the record then draws nothing for it.
class UndoRecord {
public:
    UndoRecord();
    virtual ~UndoRecord();
    UndoRecord(const UndoRecord&) = delete;
    UndoRecord& operator=(const UndoRecord&) = delete;

    // Fills the record once, taking ownership of the snapshots; a painted stroke hands over the
    // tiles it changed instead of pictures.
    void Set(UndoKind newKind, UndoContent newContent,
             std::unique_ptr<UndoTiles> pictureTiles = nullptr);

    UndoKind GetKind() const { return kind; }
    int GetLayerIndex() const { return m_content.layerIndex; }
    int GetX() const { return m_content.x; }
    int GetY() const { return m_content.y; }
    bool IsLayerVisible() const { return m_content.layerVisible; }
    const Surface* GetBeforePicture() const { return m_content.beforePicture.get(); }
    const Surface* GetAfterPicture() const { return m_content.afterPicture.get(); }
    const Surface* GetBeforeLabel() const { return m_content.beforeLabel.get(); }
    const Surface* GetAfterLabel() const { return m_content.afterLabel.get(); }
    const UndoTiles* GetPictureTiles() const { return m_pictureTiles.get(); }
    // Applying a paint step exchanges these with the layer's pixels.
    UndoTiles* GetPictureTiles() { return m_pictureTiles.get(); }

private:
    UndoKind kind = UndoKind::InsertLayerStep;
    UndoContent m_content;
    std::unique_ptr<UndoTiles> m_pictureTiles;
};

}  // namespace tv
