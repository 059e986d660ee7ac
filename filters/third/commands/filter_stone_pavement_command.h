/*
 * Builds the stone pavement engine from a four-field record; the defaults are size 32, joint 25
 * and roundness 50.
 */
#pragma once
// The stone pavement command: record tag, size, joint, roundness.

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_stone_pavement.h"

class CFilterStonePavement
    : public EffectFilterCommand<CFilterStonePavement, 4, FilterStonePavementWithData> {
  public:
    static constexpr int32_t kCommandId = 35144;
    static constexpr int32_t kMacroId = 567;
    static constexpr int32_t kTag = 3730;
    static Record defaultRecord() { return Record{{kTag, 32, 25, 50}}; }
    static std::unique_ptr<FilterStonePavementWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterStonePavementWithData>();
        // The three settings are passed as stored, in record order, so a change to the field order
        // must be matched here.
        engine->setParams(record.fields[1], record.fields[2], record.fields[3]);
        return engine;
    }
};
