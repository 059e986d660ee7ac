#pragma once
// The blot command: record tag, size (block size in pixels), threshold. A size below 1 would
// divide by zero: such a record builds no engine and the layer stays as it is.

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_blot.h"

class CFilterBlot : public EffectFilterCommand<CFilterBlot, 3, FilterBlotWithData> {
  public:
    static constexpr int32_t kCommandId = 35147;
    static constexpr int32_t kMacroId = 570;
    static constexpr int32_t kTag = 3750;
    static Record defaultRecord() { return Record{{kTag, 50, 5}}; }
    static std::unique_ptr<FilterBlotWithData> buildEngine(const Record& record) {
        if (record.fields[1] < 1) return nullptr;
        auto engine = std::make_unique<FilterBlotWithData>();
        engine->setParams(record.fields[1], record.fields[2]);
        return engine;
    }
};
