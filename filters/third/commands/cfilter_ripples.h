#pragma once
// The ripples command. Record: tag, wave count (1..10), strength (1..100), size (1..100); note
// strength before size.

#include <algorithm>

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_ripples.h"

class CFilterRipples : public EffectFilterCommand<CFilterRipples, 4, FilterRipplesWithData> {
  public:
    static constexpr int32_t kCommandId = 35155;
    static constexpr int32_t kMacroId = 578;
    static constexpr int32_t kTag = 3920;
    static Record defaultRecord() { return Record{{kTag, 3, 50, 50}}; }
    // Held to the dialog's ranges: more waves cost without bound, huge percentages overflow.
    static std::unique_ptr<FilterRipplesWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterRipplesWithData>();
        engine->waveCount = std::clamp(record.fields[1], 1, kRipplesMaxWaveCount);
        engine->strengthPercent = std::clamp(record.fields[2], 1, kRipplesMaxPercent);
        engine->sizePercent = std::clamp(record.fields[3], 1, kRipplesMaxPercent);
        return engine;
    }
};
