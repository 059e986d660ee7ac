#pragma once
// A filter command reduced to its record part: one static record per command class (the one
// its dialog edits), the recorder code, and an engine built from a record with the class's tag.

#include <memory>

#include "filters/filter_base.h"
#include "filters/records/filter_record.h"

template <class Derived, size_t N, class Engine>
class FilterRecordCommand : public CFilterBase, public FilterRecordPart {
  public:
    using Record = Int32Record<N>;

    static Record& staticRecord() {
        static Record record = Derived::defaultRecord();
        return record;
    }

    int32_t macroId() const override { return Derived::kMacroId; }
    int32_t paramSize() const override { return Record::size(); }
    bool loadParams(std::span<const uint8_t> blob) override { return staticRecord().load(blob); }
    void saveParams(std::span<uint8_t> blob) const override { staticRecord().save(blob); }

    // Null for a record of another kind.
    static std::unique_ptr<Engine> apply(const Record& record) {
        if (record.tag() != Derived::kTag) return nullptr;
        return Derived::buildEngine(record);
    }
    std::unique_ptr<Engine> applyLast() const { return apply(staticRecord()); }
};
