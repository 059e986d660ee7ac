/*
 * Describes the plaster command's record and builds its engine from the two stored settings, each
 * clamped: levels of 0 become 1, a distance of 25 becomes 10.
 */
#pragma once
// Plaster record: tag, levels, distance.

#include <algorithm>

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_bumpy.h"

class CFilterBumpy : public EffectFilterCommand<CFilterBumpy, 3, FilterBumpyWithData> {
  public:
    static constexpr int32_t kCommandId = 33457;
    static constexpr int32_t kMacroId = 543;
    static constexpr int32_t kTag = 3520;
    static Record defaultRecord() { return Record{{kTag, 4, 1}}; }
    static std::unique_ptr<FilterBumpyWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterBumpyWithData>();
        engine->levels = std::clamp(record.fields[1], 1, 9);
        engine->distance = std::clamp(record.fields[2], 1, 10);
        // Fixed here, since the record has no field for it.
        engine->threshold = 0;
        return engine;
    }
};
