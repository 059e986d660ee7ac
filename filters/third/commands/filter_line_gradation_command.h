/*
 * Builds the line gradation engine from a three-field record: the line type goes in through the
 * constructor and the band size is set afterwards.
 */
#pragma once
// Line gradation record: tag, lineType (0..5), size.

#include <algorithm>

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_line_gradation.h"

class CFilterLineGradation
    : public EffectFilterCommand<CFilterLineGradation, 3, FilterLineGradationWithData> {
  public:
    static constexpr int32_t kCommandId = 33461;
    static constexpr int32_t kMacroId = 539;
    static constexpr int32_t kTag = 3530;
    static Record defaultRecord() { return Record{{kTag, 0, 30}}; }
    static std::unique_ptr<FilterLineGradationWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterLineGradationWithData>(record.fields[1]);
        // A size of 0 becomes 4 and 1000 becomes 400, while the default 30 passes unchanged.
        engine->bandSize = std::clamp(record.fields[2], 4, 400);
        return engine;
    }
};
