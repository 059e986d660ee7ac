#pragma once
// The winding command. Record: tag, type (0 swirls in grid rows, 1 sixteen large swirls),
// strength (1..100, 7.2 degrees of twist each), size (grid size, 8..200).

#include <algorithm>

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_winding.h"

class CFilterWinding : public EffectFilterCommand<CFilterWinding, 4, FilterWindingWithData> {
  public:
    static constexpr int32_t kCommandId = 35152;
    static constexpr int32_t kMacroId = 575;
    static constexpr int32_t kTag = 3900;
    static Record defaultRecord() { return Record{{kTag, 0, 50, 32}}; }
    // Strength and size held to the dialog's ranges (0 or a size under 2 would draw modulo 0);
    // a type other than 0 and 1 builds no engine.
    static std::unique_ptr<FilterWindingWithData> buildEngine(const Record& record) {
        const int32_t type = record.fields[1];
        if (type != 0 && type != 1) return nullptr;
        auto engine = std::make_unique<FilterWindingWithData>();
        engine->layout = type == 0 ? windingGridRows : windingSixteen;
        engine->strength = std::clamp(record.fields[2], 1, 100);
        engine->gridSize = std::clamp(record.fields[3], 8, 200);
        engine->twistAmplitude = static_cast<float>(engine->strength) * 7.2f;
        return engine;
    }
};
