/*
 * Describes the notch command's record and turns it into an engine, holding the numeric settings
 * to their ranges on the way.
 */
#pragma once
// Notch record: tag, roundCorners (0 or 1), size (8..200), variation (0..100), sway (0..100).

#include <algorithm>

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_notch.h"

class CFilterNotch : public EffectFilterCommand<CFilterNotch, 5, FilterNotchWithData> {
  public:
    static constexpr int32_t kCommandId = 33463;
    static constexpr int32_t kMacroId = 536;
    static constexpr int32_t kTag = 3550;
    static Record defaultRecord() { return Record{{kTag, 0, 16, 50, 0}}; }
    static std::unique_ptr<FilterNotchWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterNotchWithData>();
        const auto& f = record.fields;
        // Passed on as stored, unlike the three values below, which are clamped: a size of 3
        // becomes 8, a sway of 150 becomes 100.
        engine->roundCorners = f[1];
        engine->size = std::clamp(f[2], 8, 200);
        engine->variation = std::clamp(f[3], 0, 100);
        engine->sway = std::clamp(f[4], 0, 100);
        return engine;
    }
};
