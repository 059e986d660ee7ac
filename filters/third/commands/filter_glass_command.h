#pragma once
// Glass record: tag, glassType (0..8), value1 .. value4 (their meaning by type).

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_glass.h"

class CFilterGlass : public EffectFilterCommand<CFilterGlass, 6, FilterGlassWithData> {
  public:
    static constexpr int32_t kCommandId = 33458;
    static constexpr int32_t kMacroId = 544;
    static constexpr int32_t kTag = 3480;
    static Record defaultRecord() { return Record{{kTag, 0, 50, 0, 0, 0}}; }
    // Each value is held to its type's range, so no cell size or spacing reaches 0.
    static std::unique_ptr<FilterGlassWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterGlassWithData>();
        const auto& f = record.fields;
        engine->settings = GlassSettings::clamped(f[1], f[2], f[3], f[4], f[5]);
        return engine;
    }
};
