#pragma once
// The mesh command. Record: tag, type (0 cross, 1 horizontal threads, 2 vertical threads), size
// (strand width, 4..200), gradation (fill the gaps with a darkened gradient).

#include <algorithm>

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_mesh.h"

class CFilterMesh : public EffectFilterCommand<CFilterMesh, 4, FilterMeshWithData> {
  public:
    static constexpr int32_t kCommandId = 35156;
    static constexpr int32_t kMacroId = 579;
    static constexpr int32_t kTag = 3810;
    static Record defaultRecord() { return Record{{kTag, 0, 10, 0}}; }
    // The size is held to 4..200 (0 would never advance the bands); a type outside 0..2 builds
    // no engine.
    static std::unique_ptr<FilterMeshWithData> buildEngine(const Record& record) {
        const int32_t type = record.fields[1];
        if (type < meshCross || type > meshVertical) return nullptr;
        auto engine = std::make_unique<FilterMeshWithData>();
        engine->weave = type;
        engine->strandWidth = std::clamp(record.fields[2], 4, 200);
        engine->holeGradation = record.fields[3] != 0;
        engine->strandLength = 3 * engine->strandWidth;
        return engine;
    }
};
