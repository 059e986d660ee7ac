/*
 * Keeps undo and redo records in one circle: those from oldest_ up to current_ can be undone, and
 * the redoCount_ records from current_ onward can be redone. push discards the redo part and
 * writes at current_, undo and redo run a record and step across it, and trimming eats from the
 * oldest_ end. Equal indices mean empty, so one slot stays free. Rings register in a shared list,
 * which the process-wide clearing and memory release walk.
 */
#include "books/undo/undo_ring.h"

#include <algorithm>
#include <utility>

#include "app/env/app_environment.h"
#include "app/prefs/zud_regist.h"
#include "books/shell/book_shell.h"

namespace {

// Built on first use, so a ring constructed during static initialisation finds the list ready, and
// the list outlives that ring's destructor.
std::vector<UndoRing*>& ringList() {
    static std::vector<UndoRing*> rings;
    return rings;
}

// Shows the wait cursor while alive; the arrow follows, even when the record throws.
class RingWaitCursor {
  public:
    RingWaitCursor() { bookShell().showWaitCursor(true); }
    ~RingWaitCursor() { bookShell().showWaitCursor(false); }
    RingWaitCursor(const RingWaitCursor&) = delete;
    RingWaitCursor& operator=(const RingWaitCursor&) = delete;
};

}  // namespace

int64_t undoLimit() {
    return getRegist().undoMax;
}
void setUndoLimit(int64_t bytes) {
    getRegist().undoMax = bytes;
}

void installUndoRelease(TXWGlobalEnv& environment) {
    environment.dropOldestUndoRecord = releaseOldestUndo;
}

const std::vector<UndoRing*>& allUndoRings() {
    return ringList();
}

UndoRing::UndoRing() {
    ringList().push_back(this);
}

UndoRing::~UndoRing() {
    // Steps past the redo records first, so that one backward walk to oldest_ deletes both parts.
    while (redoCount_ > 0) {
        current_ = next(current_);
        --redoCount_;
    }
    while (current_ != oldest_) {
        current_ = prior(current_);
        deleteSlot(current_);
    }
    auto& rings = ringList();
    rings.erase(std::find(rings.begin(), rings.end(), this));
}

void UndoRing::deleteSlot(int32_t index) {
    auto& record = slots_[static_cast<size_t>(index)];
    if (record) total_ -= record->size();
    record.reset();
}

void UndoRing::discardRedo() {
    int32_t index = current_;
    while (redoCount_ > 0) {
        deleteSlot(index);
        index = next(index);
        --redoCount_;
    }
}

void UndoRing::push(std::unique_ptr<UZudUndoBase> record) {
    discardRedo();
    if (!record) return;
    total_ += record->size();
    positions_[static_cast<size_t>(current_)] = ++lastPosition_;
    slots_[static_cast<size_t>(current_)] = std::move(record);
    current_ = next(current_);
    // Meeting oldest_ here means the circle is full, not empty: the 2000th record pushes out the
    // first, and 1999 stay.
    if (current_ == oldest_) dropOldest();
    trim();
}

void UndoRing::applyCounted(UZudUndoBase& record, bool isUndo) {
    RingWaitCursor cursor;
    const int64_t before = record.size();
    if (isUndo)
        record.undo();
    else
        record.redo();
    // A record may change size by running. deleteSlot later subtracts the size it has then, so the
    // difference must be booked here or the total would drift.
    total_ += record.size() - before;
}

bool UndoRing::undo() {
    if (current_ == oldest_) return false;
    const int32_t index = prior(current_);
    if (UZudUndoBase* record = slot(index)) applyCounted(*record, true);
    // Moved only once the record succeeded: a throwing record leaves the indices as they were.
    current_ = index;
    ++redoCount_;
    return oldest_ != current_;
}

bool UndoRing::redo() {
    if (redoCount_ == 0) return false;
    if (UZudUndoBase* record = slot(current_)) applyCounted(*record, false);
    --redoCount_;
    current_ = next(current_);
    return true;
}

void UndoRing::trim() {
    const int64_t limit = undoLimit();
    // With a limit of 1200, a total of 1200 stays; 1201 starts the dropping, which goes on until
    // 900 or less is left.
    if (total_ <= limit) return;
    // Once over the limit, trim down to three quarters of it.
    while (total_ * 4 / 3 > limit) {
        if (current_ == oldest_ || next(oldest_) == current_ || !slot(oldest_)) return;
        discardRedo();
        dropOldest();
    }
}

void UndoRing::clear() {
    discardRedo();
    // Read before the slots go: afterwards canUndo is false and position would answer the old
    // basePosition_.
    basePosition_ = position();
    while (oldest_ != current_) {
        deleteSlot(oldest_);
        oldest_ = next(oldest_);
    }
    total_ = 0;
    redoCount_ = 0;
}

// Needs an undoable record, or the full circle push has: on an empty ring oldest_ would run past
// current_.
void UndoRing::dropOldest() {
    basePosition_ = positions_[static_cast<size_t>(oldest_)];
    deleteSlot(oldest_);
    oldest_ = next(oldest_);
}

UZudUndoBase* UndoRing::previous() const {
    return canUndo() ? slot(prior(current_)) : nullptr;
}

bool UndoRing::mergeIntoPrevious(UZudUndoBase& record) {
    UZudUndoBase* earlier = previous();
    if (!earlier || !earlier->canMerge(record)) return false;
    earlier->merge(record);
    positions_[static_cast<size_t>(prior(current_))] = ++lastPosition_;
    return true;
}

uint64_t UndoRing::position() const {
    // After two pushes on a new ring the position is 2; undo gives 1, and a push from there gives
    // 3, so the number of a discarded state is not reused.
    return canUndo() ? positions_[static_cast<size_t>(prior(current_))] : basePosition_;
}

void clearAllUndo() {
    for (UndoRing* ring : ringList()) ring->clear();
}

bool releaseOldestUndo() {
    for (UndoRing* ring : ringList()) ring->push(nullptr);
    UndoRing* chosen = nullptr;
    uint64_t chosenTime = 0;
    for (UndoRing* ring : ringList()) {
        if (ring->undoCount() < 2) continue;
        const UZudUndoBase* oldest = ring->slot(ring->oldest());
        // An empty slot counts as time 0 and so goes ahead of later times; on a tie the ring
        // constructed earlier is kept.
        const uint64_t time = oldest ? oldest->createdAt() : 0;
        if (!chosen || time < chosenTime) {
            chosen = ring;
            chosenTime = time;
        }
    }
    if (!chosen) return false;
    chosen->dropOldest();
    return true;
}
