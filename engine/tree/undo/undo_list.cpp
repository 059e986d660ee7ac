/*
 * Runs a list of records as one toggle and merges later entries into it. The done flag picks the
 * direction of apply: last to first while the change stands, first to last once it was taken back,
 * since a record may depend on the state the earlier ones left. absorb does not ask canAbsorb
 * itself; it puts the new records behind the old ones and owns them from then on.
 */
#include "engine/tree/undo/undo_list.h"

#include "engine/tree/undo/undo_edit_list.h"
#include "engine/tree/undo/undo_geometry.h"

namespace JQ {

namespace {

// The record a later entry brings: itself, or the single record of a one-record list.
FBitmap::UndoBase* singleRecordOf(FBitmap::UndoBase* later) {
    // An empty or longer list gives null, which the casts in bothAre turn into false.
    auto* list = dynamic_cast<FBitmap::UndoAry*>(later);
    if (!list) return later;
    return list->count == 1 ? (*list)[0] : nullptr;
}

template <class Record>
bool bothAre(FBitmap::UndoBase* a, FBitmap::UndoBase* b) {
    return dynamic_cast<Record*>(a) && dynamic_cast<Record*>(b);
}

}  // namespace

FBitmap::UndoAry::~UndoAry() {
    for (UndoBase* record : *this) delete record;
}

void FBitmap::UndoAry::apply(bool refresh) {
    if (done) {
        for (int32_t i = count - 1; i >= 0; --i) data[i]->apply(refresh);
        done = 0;
    } else {
        for (int32_t i = 0; i < count; ++i) data[i]->apply(refresh);
        done = 1;
    }
}

void FBitmap::UndoAry::discardData() {
    for (UndoBase* record : *this) record->discardData();
}

int32_t FBitmap::UndoAry::memorySize() {
    int32_t bytes = 28;
    for (UndoBase* record : *this) bytes += record->memorySize();
    return bytes;
}

void FBitmap::UndoAry::packData() {
    for (UndoBase* record : *this) record->packData();
}

bool FBitmap::UndoAry::canAbsorb(UndoBase* later) {
    if (!later) return false;
    // An empty list has no last record to ask, so it takes whatever comes.
    if (count == 0) return true;
    UndoBase* last = data[count - 1];
    UndoBase* single = singleRecordOf(later);
    // The last record is offered the entry itself, then the record unwrapped from a one-record
    // list; the inequality avoids asking twice about the same object.
    if (last->canAbsorb(later) || (single && single != later && last->canAbsorb(single))) {
        return true;
    }
    return bothAre<UndoActiveChildMove>(last, single) || bothAre<UndoOffsetSelection>(last, single);
}

void FBitmap::UndoAry::absorb(UndoBase* later) {
    if (!later) return;
    if (auto* list = dynamic_cast<UndoAry*>(later)) {
        takeRecordsFrom(*list);
        delete list;
        return;
    }
    add(later);
}

void FBitmap::UndoAry::append(UndoBase* record) {
    if (record) add(record);
}

void FBitmap::UndoAry::takeRecordsFrom(EditUndoList& other) {
    auto* list = dynamic_cast<UndoAry*>(&other);
    // Taking from itself would grow the array while the loop walks it.
    if (!list || list == this) return;
    for (UndoBase* record : *list) add(record);
    // The records changed owner: the emptied list frees only its storage.
    *static_cast<Array<UndoBase*>*>(list) = Array<UndoBase*>();
}

}  // namespace JQ
