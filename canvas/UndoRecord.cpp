/*
 * Set moves the content and tiles into the record; the destructor is defined here because freeing
 * a Surface needs its full type.
 */
#include "canvas/UndoRecord.h"

#include <utility>

#include "raster/Surface.h"

namespace tv {

UndoRecord::UndoRecord() = default;

UndoRecord::~UndoRecord() = default;

void UndoRecord::Set(UndoKind newKind, UndoContent newContent,
                     std::unique_ptr<UndoTiles> pictureTiles) {
    kind = newKind;
    m_content = std::move(newContent);
    m_pictureTiles = std::move(pictureTiles);
}

}  // namespace tv
