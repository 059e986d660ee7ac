/*
 * Builds the tiling engine from a three-field record holding a rate and an angle.
 */
#pragma once
// The picture tiling command: record tag, rate (percent), angle (degrees, any int32).

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_spread.h"

class CFilterSpread : public EffectFilterCommand<CFilterSpread, 3, FilterSpreadWithData> {
  public:
    static constexpr int32_t kCommandId = 33466;
    static constexpr int32_t kMacroId = 540;
    static constexpr int32_t kTag = 3560;
    static Record defaultRecord() { return Record{{kTag, 75, 0}}; }
    static std::unique_ptr<FilterSpreadWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterSpreadWithData>();
        // The angle is handed over without being reduced to one turn, so 450 is passed as 450.
        engine->setParams(record.fields[1], record.fields[2]);
        return engine;
    }
};
