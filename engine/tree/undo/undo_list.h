#pragma once
// A list of undo records applied as one user action: backwards on undo, forwards on redo. The
// list owns its records. The document's undo ring merges a new entry into the previous one when
// the previous list can absorb it: consecutive moves of the edited layers, consecutive moves of
// a selection, and whatever the last record can absorb itself.

#include <cstdint>

#include "engine/bitmap/runtime/jq_array.h"
#include "engine/tree/root/root_neighbours.h"

namespace JQ {

class FBitmap::UndoAry : public EditUndoList, public Array<FBitmap::UndoBase*> {
  public:
    int32_t done = 1;  // 1: the change stands (the next apply takes it back)
    // The command or edit action whose event produced the list (0: a menu command).
    int32_t actionCode = 0;

    UndoAry() = default;
    UndoAry(const UndoAry&) = delete;
    UndoAry& operator=(const UndoAry&) = delete;
    ~UndoAry() override;

    void recordTile(int32_t /*tx*/, int32_t /*ty*/) override {}
    void apply(bool refresh) override;
    void discardData() override;
    // 28 plus the records' sizes.
    int32_t memorySize() override;
    bool canAbsorb(UndoBase* later) override;
    // Takes later over: a list's records are moved here and the emptied list is deleted.
    void absorb(UndoBase* later) override;
    void packData() override;

    // A null record is not kept.
    void append(UndoBase* record) override;
    void takeRecordsFrom(EditUndoList& other) override;
    int32_t recordCount() const override { return count; }
};

}  // namespace JQ
