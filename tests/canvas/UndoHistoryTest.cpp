/*
 * Checks the list of undo steps by pushing records that carry an id and log their own deletion, so
 * that both what the history returns and what it destroys can be compared. The history owns its
 * records: Undo and Redo only move the border between applied and undone steps and lend out a
 * pointer. Records die when a new step replaces the undone ones, when the capacity overflows, or
 * on a discard or clear. A random run compares the same behaviour with a simple list, and the last
 * tests cover the record itself and the history a Canvas creates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "canvas/Canvas.h"
#include "canvas/UndoHistory.h"
#include "canvas/UndoRecord.h"
#include "raster/Surface.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

// A record that says when it is deleted, so that tests see which steps the history forgets.
class TracedRecord : public UndoRecord {
public:
    // The id travels in the record's layer index, so it can be read back through the base class.
    TracedRecord(int id, std::vector<int>* deleted) : m_deleted(deleted) {
        Set(UndoKind::PaintStep, UndoContent{id, 0, 0, nullptr, nullptr, nullptr, nullptr, true});
    }
    // The base part still exists while this body runs, so the layer index can still be read.
    ~TracedRecord() override { m_deleted->push_back(GetLayerIndex()); }

private:
    // Not owned; it must outlive every record, including those that die with their history.
    std::vector<int>* m_deleted;
};

class UndoHistoryTest : public ::testing::Test {
protected:
    void Push(UndoHistory& history, int id) {
        history.Push(std::make_unique<TracedRecord>(id, &deleted));
    }
    // A null record gives -1, which no test uses as an id.
    static int IdOf(const UndoRecord* record) { return record ? record->GetLayerIndex() : -1; }

    // As a fixture member it outlives the histories local to each test, whose remaining records
    // still write to it when they are destroyed.
    std::vector<int> deleted;
};

TEST_F(UndoHistoryTest, UndoAndRedoWalkTheStepsBothWays) {
    UndoHistory history(5);
    for (int id = 1; id <= 3; ++id) {
        Push(history, id);
    }
    EXPECT_EQ(history.GetUndoCount(), 3);
    EXPECT_EQ(history.GetRedoCount(), 0);
    // Asking for a step that isn't there returns null and must leave the counts alone, as the
    // undos after it show.
    EXPECT_EQ(IdOf(history.Redo()), -1);
    EXPECT_EQ(IdOf(history.Undo()), 3);
    EXPECT_EQ(IdOf(history.Undo()), 2);
    EXPECT_EQ(IdOf(history.Undo()), 1);
    EXPECT_EQ(IdOf(history.Undo()), -1);
    EXPECT_EQ(history.GetUndoCount(), 0);
    EXPECT_EQ(history.GetRedoCount(), 3);
    EXPECT_EQ(IdOf(history.Redo()), 1);
    EXPECT_EQ(IdOf(history.Redo()), 2);
    // Turning round in the middle returns the same step again: redoing 2 and then undoing gives 2,
    // not 1.
    EXPECT_EQ(IdOf(history.Undo()), 2);
    EXPECT_EQ(IdOf(history.Redo()), 2);
    EXPECT_EQ(IdOf(history.Redo()), 3);
    EXPECT_EQ(IdOf(history.Redo()), -1);
    EXPECT_EQ(history.GetUndoCount(), 3);
    EXPECT_TRUE(deleted.empty());
}

TEST_F(UndoHistoryTest, FullHistoryForgetsItsOldestStep) {
    UndoHistory history(3);
    for (int id = 1; id <= 4; ++id) {
        Push(history, id);
    }
    // With room for three, pushing 4 deletes 1 and keeps 2, 3 and 4.
    EXPECT_EQ(deleted, std::vector<int>{1});
    EXPECT_EQ(history.GetUndoCount(), 3);
    EXPECT_EQ(IdOf(history.Undo()), 4);
    EXPECT_EQ(IdOf(history.Undo()), 3);
    EXPECT_EQ(IdOf(history.Undo()), 2);
    EXPECT_EQ(IdOf(history.Undo()), -1);
    EXPECT_EQ(IdOf(history.Redo()), 2);
}

TEST_F(UndoHistoryTest, NewStepDiscardsWhatCouldBeRedone) {
    UndoHistory history(5);
    Push(history, 1);
    Push(history, 2);
    EXPECT_EQ(IdOf(history.Undo()), 2);
    Push(history, 3);
    // Step 2 had been undone, so pushing 3 deletes it. Step 1 is still applied and stays below 3.
    EXPECT_EQ(deleted, std::vector<int>{2});
    EXPECT_EQ(history.GetRedoCount(), 0);
    EXPECT_EQ(IdOf(history.Redo()), -1);
    EXPECT_EQ(IdOf(history.Undo()), 3);
    EXPECT_EQ(IdOf(history.Undo()), 1);
    EXPECT_EQ(IdOf(history.Undo()), -1);
}

TEST_F(UndoHistoryTest, NewStepAfterUndoingEverythingDeletesEveryStoredStep) {
    UndoHistory history(5);
    Push(history, 1);
    Push(history, 2);
    history.Undo();
    history.Undo();
    Push(history, 3);
    // Only the number of deletions is checked, not their order.
    EXPECT_EQ(deleted.size(), 2u);
    EXPECT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(history.GetRedoCount(), 0);
    EXPECT_EQ(IdOf(history.Undo()), 3);
}

TEST_F(UndoHistoryTest, DiscardRedoKeepsTheAppliedSteps) {
    UndoHistory history(5);
    for (int id = 1; id <= 4; ++id) {
        Push(history, id);
    }
    history.Undo();
    history.Undo();
    history.DiscardRedo();
    // Undone steps are deleted from the newest back: 4 before 3.
    EXPECT_EQ(deleted, (std::vector<int>{4, 3}));
    EXPECT_EQ(history.GetUndoCount(), 2);
    EXPECT_EQ(history.GetRedoCount(), 0);
    EXPECT_EQ(IdOf(history.Undo()), 2);
}

TEST_F(UndoHistoryTest, ClearDeletesEverything) {
    UndoHistory history(4);
    Push(history, 1);
    Push(history, 2);
    // Leaves one applied and one undone step, so that Clear has both sorts to delete.
    history.Undo();
    history.Clear();
    EXPECT_EQ(deleted.size(), 2u);
    EXPECT_EQ(history.GetUndoCount(), 0);
    EXPECT_EQ(history.GetRedoCount(), 0);
    EXPECT_EQ(history.Undo(), nullptr);
    EXPECT_EQ(history.Redo(), nullptr);
    // A cleared history must still accept steps.
    Push(history, 3);
    EXPECT_EQ(IdOf(history.Undo()), 3);
}

TEST_F(UndoHistoryTest, CapacityZeroDeletesEveryRecordAtOnce) {
    UndoHistory history(0);
    EXPECT_EQ(history.GetCapacity(), 0);
    Push(history, 1);
    // Push takes ownership even when nothing can be stored, so the record dies inside the call.
    EXPECT_EQ(deleted, std::vector<int>{1});
    EXPECT_EQ(history.GetUndoCount(), 0);
    EXPECT_EQ(history.Undo(), nullptr);
    EXPECT_EQ(history.Redo(), nullptr);
}

TEST_F(UndoHistoryTest, CapacityOneKeepsOnlyTheNewestStep) {
    UndoHistory history(1);
    Push(history, 1);
    Push(history, 2);
    EXPECT_EQ(deleted, std::vector<int>{1});
    EXPECT_EQ(IdOf(history.Undo()), 2);
    EXPECT_EQ(IdOf(history.Redo()), 2);
}

// Random pushes, undos, redos and discards against a plain list model of the contract.
TEST_F(UndoHistoryTest, FollowsAListModelOnRandomOperations) {
    // Small enough that pushes often overflow, which exercises the dropping of the oldest step.
    constexpr int kCapacity = 4;
    UndoHistory history(kCapacity);
    // Holds the ids of the stored steps, oldest first. The first "applied" of them are done and
    // the rest can be redone.
    std::vector<int> model;
    int applied = 0;
    unsigned seed = 12345;
    // A linear congruential generator with a fixed seed, so each run takes the same path. The
    // result comes from the upper bits because the lowest ones repeat after very few draws.
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % 4;
    };
    for (int step = 0, id = 1; step < 2000; ++step) {
        switch (next()) {
            case 0:
                // Same order as the contract: drop the undone steps first, then append, then drop
                // the oldest if there are too many. Trimming first could lose an old step although
                // the discarded ones had made room.
                model.resize(applied);
                model.push_back(id);
                if (static_cast<int>(model.size()) > kCapacity) {
                    model.erase(model.begin());
                }
                applied = static_cast<int>(model.size());
                Push(history, id++);
                break;
            case 1:
                // With three applied, this expects model[2] and leaves two applied. The macro
                // evaluates its arguments once, so the decrement is harmless there.
                ASSERT_EQ(IdOf(history.Undo()), applied > 0 ? model[--applied] : -1);
                break;
            case 2:
                ASSERT_EQ(IdOf(history.Redo()),
                          applied < static_cast<int>(model.size()) ? model[applied++] : -1);
                break;
            default:
                model.resize(applied);
                history.DiscardRedo();
                break;
        }
        ASSERT_EQ(history.GetUndoCount(), applied) << step;
        ASSERT_EQ(history.GetRedoCount(), static_cast<int>(model.size()) - applied) << step;
    }
}

TEST(UndoRecordTest, HoldsWhatItWasFilledWith) {
    auto before = Surface::Create(3, 2, PixelFormat::Argb);
    auto after = Surface::Create(3, 2, PixelFormat::Argb);
    // The addresses are taken before the pictures are moved into the record, because the local
    // pointers are null afterwards.
    const Surface* beforeAddress = before.get();
    const Surface* afterAddress = after.get();
    UndoRecord record;
    EXPECT_EQ(record.GetBeforePicture(), nullptr);
    record.Set(UndoKind::PaintStep,
               UndoContent{2, 7, 9, std::move(before), std::move(after), nullptr, nullptr, true});
    EXPECT_EQ(record.GetKind(), UndoKind::PaintStep);
    EXPECT_EQ(record.GetLayerIndex(), 2);
    EXPECT_EQ(record.GetX(), 7);
    EXPECT_EQ(record.GetY(), 9);
    EXPECT_EQ(record.GetBeforePicture(), beforeAddress);
    EXPECT_EQ(record.GetAfterPicture(), afterAddress);
    EXPECT_EQ(record.GetBeforeLabel(), nullptr);
    EXPECT_EQ(record.GetAfterLabel(), nullptr);
}

TEST(CanvasUndoTest, InitCreatesTheHistoryOnceAndResetEmptiesIt) {
    ScriptedPrompter prompter;
    Canvas canvas(prompter);
    EXPECT_EQ(canvas.GetUndoHistory(), nullptr);
    canvas.Init(20, 10, 3, 2);
    UndoHistory* history = canvas.GetUndoHistory();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->GetCapacity(), 2);
    canvas.PushUndo(std::make_unique<UndoRecord>());
    canvas.PushUndo(std::make_unique<UndoRecord>());
    EXPECT_EQ(history->GetUndoCount(), 2);
    // A second Init with another depth keeps the existing history object and its capacity of 2, so
    // pointers to it stay valid.
    canvas.Init(20, 10, 3, 7);
    EXPECT_EQ(canvas.GetUndoHistory(), history);
    EXPECT_EQ(history->GetCapacity(), 2);
    canvas.Reset();
    EXPECT_EQ(history->GetUndoCount(), 0);
    EXPECT_EQ(history->GetRedoCount(), 0);
}

}  // namespace
}  // namespace tv
