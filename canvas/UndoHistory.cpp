/*
 * Stores steps oldest first in a fixed array and moves a position through them. Undo and Redo
 * shift that position by one and lend out the record it passes, while Push cuts off the undone
 * steps before it adds one at the end.
 */
#include "canvas/UndoHistory.h"

#include <new>
#include <utility>

namespace tv {

UndoHistory::UndoHistory(int depth) {
    if (depth > 0) {
        records.reset(new (std::nothrow) std::unique_ptr<UndoRecord>[depth]);
        capacity = records ? depth : 0;
    }
}

UndoHistory::~UndoHistory() = default;

void UndoHistory::Push(std::unique_ptr<UndoRecord> record) {
    if (capacity == 0) {
        return;
    }
    DiscardRedo();
    if (n == 0) {
        records[0] = std::move(record);
        n = 1;
    } else if (n < capacity) {
        ++last;
        records[last] = std::move(record);
        ++n;
    } else {
        // Full: the oldest step is forgotten and the rest move down one place.
        for (int i = 1; i < capacity; ++i) {
            records[i - 1] = std::move(records[i]);
        }
        records[capacity - 1] = std::move(record);
    }
    pos = n;
    cur = last;
}

UndoRecord* UndoHistory::Undo() {
    if (n == 0 || pos == 0) {
        return nullptr;
    }
    UndoRecord* record = records[cur].get();
    --pos;
    // At the first record cur stays 0, so only pos tells one applied step from none.
    if (cur != 0) {
        --cur;
    }
    return record;
}

UndoRecord* UndoHistory::Redo() {
    if (pos == n) {
        return nullptr;
    }
    ++pos;
    // With nothing applied cur already points at the first record.
    if (pos != 1) {
        ++cur;
    }
    return records[cur].get();
}

void UndoHistory::DiscardRedo() {
    // cur is 0 both with one step applied and with none, so the loop alone would leave record 0
    // behind.
    if (pos == 0) {
        Clear();
    }
    while (last != cur) {
        DeleteLast();
    }
}

void UndoHistory::DeleteLast() {
    records[last].reset();
    --n;
    --last;
}

void UndoHistory::Clear() {
    for (int i = 0; i < n; ++i) {
        records[i].reset();
    }
    last = 0;
    cur = 0;
    n = 0;
    pos = 0;
}

}  // namespace tv
