#include "canvas/UndoRecord.h"

#include <utility>

#include "raster/Surface.h"

namespace tv {

UndoRecord::UndoRecord() = default;

UndoRecord::~UndoRecord() = default;

void UndoRecord::Set(UndoKind newKind, UndoContent newContent) {
    kind = newKind;
    m_content = std::move(newContent);
}

}  // namespace tv
