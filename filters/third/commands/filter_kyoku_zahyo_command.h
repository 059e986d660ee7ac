/*
 * Turns a two-field record into a polar coordinates engine whose direction is settled before the
 * engine is handed back.
 */
#pragma once
// The polar coordinates command: record tag, mode (0 to polar, 1 from polar).

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_kyoku_zahyo.h"

class CFilterKyokuZahyo
    : public EffectFilterCommand<CFilterKyokuZahyo, 2, FilterKyokuZahyoWithData> {
  public:
    static constexpr int32_t kCommandId = 35149;
    static constexpr int32_t kMacroId = 572;
    static constexpr int32_t kTag = 3770;
    static Record defaultRecord() { return Record{{kTag, 0}}; }
    static std::unique_ptr<FilterKyokuZahyoWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterKyokuZahyoWithData>();
        // Only an exact match with kFromPolar picks the inverse direction; any other number in the
        // field falls back to kToPolar.
        engine->mode = record.fields[1] == FilterKyokuZahyo::kFromPolar
                           ? FilterKyokuZahyo::kFromPolar
                           : FilterKyokuZahyo::kToPolar;
        return engine;
    }
};
