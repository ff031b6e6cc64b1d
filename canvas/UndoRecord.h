#pragma once

#include <memory>

namespace tv {

class Surface;

// The kinds of step the history records. A record may carry any int; appliers ignore values
// outside this range.
enum class UndoKind : int {
    InsertLayerStep = 0,
    DeleteLayerStep = 1,
    PaintStep = 2,
    MoveDownStep = 3,
    MoveUpStep = 4,
    LabelStep = 5,
};

// One undoable step: which kind, which layer, and the pixels needed to go both ways. Paint steps
// keep only the stroke's region at (x, y); deletions and label edits keep whole clones. Every
// snapshot is a straight (non-premultiplied) surface; any of them may be missing when it could
// not be cloned, and applying the record then draws nothing for it.
class UndoRecord {
public:
    UndoRecord();
    virtual ~UndoRecord();
    UndoRecord(const UndoRecord&) = delete;
    UndoRecord& operator=(const UndoRecord&) = delete;

    // Fills the record once, taking ownership of the snapshots.
    void Set(int newKind, int newLayerIndex, int newX, int newY,
             std::unique_ptr<Surface> newBeforePicture, std::unique_ptr<Surface> newAfterPicture,
             std::unique_ptr<Surface> newBeforeLabel, std::unique_ptr<Surface> newAfterLabel);

    int GetKind() const { return kind; }
    int GetLayerIndex() const { return layerIndex; }
    int GetX() const { return x; }
    int GetY() const { return y; }
    const Surface* GetBeforePicture() const { return beforePicture.get(); }
    const Surface* GetAfterPicture() const { return afterPicture.get(); }
    const Surface* GetBeforeLabel() const { return beforeLabel.get(); }
    const Surface* GetAfterLabel() const { return afterLabel.get(); }

private:
    int kind = 0;
    int layerIndex = 0;
    int x = 0;
    int y = 0;
    std::unique_ptr<Surface> beforePicture;
    std::unique_ptr<Surface> afterPicture;
    std::unique_ptr<Surface> beforeLabel;
    std::unique_ptr<Surface> afterLabel;
};

}  // namespace tv
