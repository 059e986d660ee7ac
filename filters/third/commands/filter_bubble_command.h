#pragma once
// The bubble command: record tag, size, reserved (carried along, unused), variation, distortion.
// A size below 1 would divide by zero: such a record builds no engine and the layer stays.

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_bubble.h"

class CFilterBubble : public EffectFilterCommand<CFilterBubble, 5, FilterBubbleWithData> {
  public:
    static constexpr int32_t kCommandId = 35148;
    static constexpr int32_t kMacroId = 571;
    static constexpr int32_t kTag = 3760;
    static Record defaultRecord() { return Record{{kTag, 50, 50, 50, 50}}; }
    static std::unique_ptr<FilterBubbleWithData> buildEngine(const Record& record) {
        if (record.fields[1] < 1) return nullptr;
        auto engine = std::make_unique<FilterBubbleWithData>();
        engine->setParams(record.fields[1], record.fields[3], record.fields[4]);
        return engine;
    }
};
