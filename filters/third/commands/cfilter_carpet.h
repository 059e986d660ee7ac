#pragma once
// The carpet command. Record: tag, size (stroke length, 2..200), jitter ("揺らぎ", 0..100).

#include <algorithm>

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_carpet.h"

class CFilterCarpet : public EffectFilterCommand<CFilterCarpet, 3, FilterCarpetWithData> {
  public:
    static constexpr int32_t kCommandId = 35151;
    static constexpr int32_t kMacroId = 574;
    static constexpr int32_t kTag = 3780;
    static Record defaultRecord() { return Record{{kTag, 32, 50}}; }
    // Both values held to the dialog's ranges: a stroke length of 0 would divide by zero.
    static std::unique_ptr<FilterCarpetWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterCarpetWithData>();
        engine->strokeLength = std::clamp(record.fields[1], 2, 200);
        engine->jitter = std::clamp(record.fields[2], 0, 100);
        return engine;
    }
};
