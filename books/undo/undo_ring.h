#pragma once
// A document's undo history: a fixed circle of 2000 record slots with a running byte total. The
// ring owns its records. Every ring is also on a process-wide list so that the memory release can
// drop the oldest record of all documents.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "books/undo/undo_base.h"

class UndoRing {
  public:
    static constexpr int32_t kSlots = 2000;

    UndoRing();
    UndoRing(const UndoRing&) = delete;
    UndoRing& operator=(const UndoRing&) = delete;
    ~UndoRing();

    // Discards the redo records, stores the record and trims. Null only discards the redo records.
    void push(std::unique_ptr<UZudUndoBase> record);
    // False when there was nothing to undo; else whether another undo record remains.
    bool undo();
    // False when there is nothing to redo.
    bool redo();
    // Drops the oldest records, never the newest, while the total exceeds the limit.
    void trim();
    void clear();
    void dropOldest();

    // Absorbs the record into the record just before current when that one takes it; the merged
    // step is a new state of the document, so it gets a position of its own.
    bool mergeIntoPrevious(UZudUndoBase& record);

    // Names the document's state at current: equal positions are the same state. Undoing and
    // redoing come back to the position a state had; a new or merged step gets a fresh one; the
    // oldest state still reachable keeps its position when older records are dropped or cleared.
    uint64_t position() const;

    int64_t total() const { return total_; }
    int32_t oldest() const { return oldest_; }
    int32_t current() const { return current_; }
    int32_t redoCount() const { return redoCount_; }
    int32_t undoCount() const { return (current_ - oldest_ + kSlots) % kSlots; }
    bool canUndo() const { return oldest_ != current_; }
    // The record just before current, or null.
    UZudUndoBase* previous() const;
    UZudUndoBase* slot(int32_t index) const { return slots_[static_cast<size_t>(index)].get(); }

  private:
    static int32_t next(int32_t index) { return index + 1 == kSlots ? 0 : index + 1; }
    static int32_t prior(int32_t index) { return index == 0 ? kSlots - 1 : index - 1; }
    void discardRedo();
    void deleteSlot(int32_t index);
    // Calls undo or redo, adding the record's change of size to the total.
    void applyCounted(UZudUndoBase& record, bool isUndo);

    std::array<std::unique_ptr<UZudUndoBase>, kSlots> slots_;
    // The position of the state each slot's record leads to.
    std::array<uint64_t, kSlots> positions_{};
    // The position of the state before the oldest record (the ring's start, or what a dropped
    // record led to).
    uint64_t basePosition_ = 0;
    uint64_t lastPosition_ = 0;
    int64_t total_ = 0;
    int32_t oldest_ = 0;
    int32_t current_ = 0;
    int32_t redoCount_ = 0;
};

class TXWGlobalEnv;

// The history limit in bytes: the preferences' undoMax.
int64_t undoLimit();
void setUndoLimit(int64_t bytes);

// Every live ring, oldest constructed first.
const std::vector<UndoRing*>& allUndoRings();
// Clears every ring.
void clearAllUndo();
// Discards every ring's redo records, then drops the oldest record of the ring whose oldest record
// is oldest of all among rings holding at least two; answers whether it dropped one.
bool releaseOldestUndo();
// Makes releaseOldestUndo the environment's memory release.
void installUndoRelease(TXWGlobalEnv& environment);
