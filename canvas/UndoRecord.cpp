#include "canvas/UndoRecord.h"

#include <utility>

#include "raster/Surface.h"

namespace tv {

UndoRecord::UndoRecord() = default;

UndoRecord::~UndoRecord() = default;

void UndoRecord::Set(int newKind, int newLayerIndex, int newX, int newY,
                     std::unique_ptr<Surface> newBeforePicture,
                     std::unique_ptr<Surface> newAfterPicture,
                     std::unique_ptr<Surface> newBeforeLabel,
                     std::unique_ptr<Surface> newAfterLabel) {
    kind = newKind;
    layerIndex = newLayerIndex;
    x = newX;
    y = newY;
    beforePicture = std::move(newBeforePicture);
    afterPicture = std::move(newAfterPicture);
    beforeLabel = std::move(newBeforeLabel);
    afterLabel = std::move(newAfterLabel);
}

}  // namespace tv
