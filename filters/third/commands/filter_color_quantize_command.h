#pragma once
// The colour quantise command: tag, method (0..7: 16, 32, 64, 128, 256 colours, the web
// palette, the system palette, 256 greys), dither (0 none, 1 error diffusion).

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_color_quantize.h"

class CFilterColorQuantize
    : public EffectFilterCommand<CFilterColorQuantize, 3, FilterColorQuantizeWithData> {
  public:
    static constexpr int32_t kCommandId = 35059;
    static constexpr int32_t kMacroId = 587;
    static constexpr int32_t kTag = 2965;
    static Record defaultRecord() { return Record{{kTag, 0, 0}}; }
    static std::unique_ptr<FilterColorQuantizeWithData> buildEngine(const Record& record) {
        // The undo step of this filter carries no name.
        auto engine = std::make_unique<FilterColorQuantizeWithData>("");
        engine->setParams(record.fields[1], record.fields[2]);
        return engine;
    }
};
