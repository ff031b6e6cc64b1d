#pragma once

#include <memory>

#include "canvas/UndoRecord.h"

namespace tv {

// A bounded list of undoable steps and a position in it. Records 0..n - 1 are stored, the first
// pos of them are applied; the rest can be redone. The history only keeps records: whoever takes
// one from Undo or Redo applies it, and the history keeps ownership.
//
// Invariants: last = n - 1 when n > 0; cur = pos - 1 when pos > 0, and 0 when pos = 0;
// n <= capacity.
class UndoHistory {
public:
    // The record array is allocated once; capacity is 0 when it cannot be had.
    explicit UndoHistory(int depth);
    virtual ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Records a new step after the newest applied one, first discarding what could be redone.
    // A full history forgets its oldest record. With capacity 0 the record is just deleted.
    void Push(std::unique_ptr<UndoRecord> record);
    // The record to undo, or null when nothing is applied.
    UndoRecord* Undo();
    // The record to redo, or null when nothing has been undone.
    UndoRecord* Redo();
    // Deletes the records that could be redone.
    void DiscardRedo();
    void Clear();

    int GetCapacity() const { return capacity; }
    int GetUndoCount() const { return pos; }
    int GetRedoCount() const { return n - pos; }

private:
    void DeleteLast();

    int capacity = 0;
    int last = 0;
    int cur = 0;
    int n = 0;
    int pos = 0;
    std::unique_ptr<std::unique_ptr<UndoRecord>[]> records;
};

}  // namespace tv
