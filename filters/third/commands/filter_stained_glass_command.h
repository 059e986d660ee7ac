/*
 * Builds the stained glass engine from a four-field record, deriving the edge's half width from
 * the cell size and edge ratio.
 */
#pragma once
// Stained glass record: tag, cellSize, edgeRatio, colourShift.

#include <algorithm>

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_stained_glass.h"

class CFilterStainedGlass
    : public EffectFilterCommand<CFilterStainedGlass, 4, FilterStainedGlassWithData> {
  public:
    static constexpr int32_t kCommandId = 33467;
    static constexpr int32_t kMacroId = 546;
    static constexpr int32_t kTag = 3470;
    static Record defaultRecord() { return Record{{kTag, 40, 20, 0}}; }
    static std::unique_ptr<FilterStainedGlassWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterStainedGlassWithData>();
        engine->cellSize = std::clamp(record.fields[1], 4, 300);
        engine->edgeRatio = std::clamp(record.fields[2], 0, 100);
        // The cast keeps the low eight bits, so 300 becomes 44 and -1 becomes 255.
        engine->colourShift = static_cast<uint8_t>(record.fields[3]);
        // This must follow the two clamps above, because it reads the limited values back from the
        // engine.
        engine->halfWidth = FilterStainedGlass::halfWidthOf(engine->cellSize, engine->edgeRatio);
        return engine;
    }
};
