/*
 * Builds the shake engine from a three-field record, holding both settings in range.
 */
#pragma once
// Shake record: tag, amplitude, shakeRate.

#include <algorithm>

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_shake.h"

class CFilterShake : public EffectFilterCommand<CFilterShake, 3, FilterShakeWithData> {
  public:
    static constexpr int32_t kCommandId = 33465;
    static constexpr int32_t kMacroId = 537;
    static constexpr int32_t kTag = 3495;
    static Record defaultRecord() { return Record{{kTag, 16, 40}}; }
    static std::unique_ptr<FilterShakeWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterShakeWithData>();
        engine->amplitude = std::clamp(record.fields[1], 1, 50);
        // The rate is clamped as a whole number and then scaled, so the frequency lies in 0.2..20;
        // the default 40 gives 8.
        engine->frequency = std::clamp(record.fields[2], 1, 100) * 0.2;
        return engine;
    }
};
