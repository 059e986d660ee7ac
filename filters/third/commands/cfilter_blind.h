#pragma once
// The blind command. Record: tag, type (0 bars from the top, 1 centred), size (slat rows,
// 4..200), smoothing (1..100), direction (0 horizontal slats, 1 vertical).

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_blind.h"

class CFilterBlind : public EffectFilterCommand<CFilterBlind, 5, FilterBlindWithData> {
  public:
    static constexpr int32_t kCommandId = 35153;
    static constexpr int32_t kMacroId = 576;
    static constexpr int32_t kTag = 3790;
    static Record defaultRecord() { return Record{{kTag, 0, 10, 50, 0}}; }
    // Sizes and smoothing are held to the dialog's ranges (a size of 0 would never advance the
    // bands); a type outside 0..1 builds no engine.
    static std::unique_ptr<FilterBlindWithData> buildEngine(const Record& record);
};
