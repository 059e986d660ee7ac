#pragma once
// Tagged elements: an int32 kind, then the record. The reader makes a default record for the
// kind (null: refused, nothing more read) and loads it; a record that cannot be read is dropped.

#include <memory>

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/jq_err.h"

namespace JQ {

template <class Record, class Make>
std::unique_ptr<Record> readTaggedRecord(ARCBase& arc, Make make) {
    int32_t kind = 0;
    try {
        arc.readInt(kind);
    } catch (Err) {
        return nullptr;
    }
    std::unique_ptr<Record> record = make(kind);
    if (!record || !record->load(arc)) return nullptr;
    return record;
}

template <class Record>
bool writeTaggedRecord(Record& record, int32_t kind, ARCBase& arc) {
    try {
        arc.writeInt(kind);
    } catch (Err) {
        return false;
    }
    return record.save(arc);
}

}  // namespace JQ
