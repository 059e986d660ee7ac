#pragma once
// The command of an effect filter: its static record (led by the kind tag), recorder code,
// Filter-menu id and the engine built from a record. Derived provides
//   kCommandId, kMacroId, kTag, static Record defaultRecord(),
//   static std::unique_ptr<Engine> buildEngine(const Record&)  (engine defaults, then the
//   record's fields with the filter's clamps; the engine's name is the undo label),
// and overrides setColors / setTarget where the filter keeps drawing colours or the picture.

#include <cstdint>
#include <memory>
#include <span>

#include "filters/records/filter_record_command.h"

template <class Derived, size_t N, class Engine>
class EffectFilterCommand : public FilterRecordCommand<Derived, N, Engine> {
    using Base = FilterRecordCommand<Derived, N, Engine>;

  public:
    using Base::apply;
    using Base::loadParams;
    using Base::paramSize;
    using Base::saveParams;
    using typename Base::Record;

    // What the dialog calls: the record's engine runs (preview or final); a null record or one
    // of another kind stops the run and takes a shown preview back.
    void apply(const Record* record) {
        this->startPreview(record ? Base::apply(*record) : nullptr);
    }
    void applyLast() override { apply(&Base::staticRecord()); }

    // The run interface's view of the record: the same exact-size rules.
    bool loadParams(const uint8_t* blob, int32_t size) override {
        return blob && size >= 0 &&
               Base::loadParams(std::span<const uint8_t>(blob, static_cast<size_t>(size)));
    }
    bool saveParams(uint8_t* blob, int32_t size) override {
        if (!blob || size < Record::size()) return false;
        Base::saveParams(std::span<uint8_t>(blob, static_cast<size_t>(size)));
        return true;
    }
    int32_t paramSize() override { return Record::size(); }
};
