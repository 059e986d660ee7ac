/*
 * Describes the kaleidoscope 2 record, builds its engine and connects the command to a preview
 * picture. The type is checked before an engine is created, so a refused record costs nothing.
 */
#pragma once
// The kaleidoscope 2 command: tag, type (0 circle, 1 square), lines (1..90), left, top (percent
// of the area), size (1..100 percent). A type outside 0 and 1 builds no engine.

#include "filters/third/base/effect_command.h"
#include "filters/third/commands/filter_radiation_mozaic_target.h"
#include "filters/third/engines/filter_kaleidoscope2.h"

class CFilterKaleidoscope2
    : public EffectFilterCommand<CFilterKaleidoscope2, 6, FilterKaleidoscope2WithData> {
  public:
    static constexpr int32_t kCommandId = 35162;
    static constexpr int32_t kMacroId = 585;
    static constexpr int32_t kTag = 3890;
    // A circle with 16 lines, placed at 50 percent both ways, with a size of 25 percent.
    static Record defaultRecord() { return Record{{kTag, 0, 16, 50, 50, 25}}; }
    static std::unique_ptr<FilterKaleidoscope2WithData> buildEngine(const Record& record) {
        const int32_t type = record.fields[1];
        if (type != FilterKaleidoscope2::kTypeCircle && type != FilterKaleidoscope2::kTypeSquare)
            return nullptr;
        auto engine = std::make_unique<FilterKaleidoscope2WithData>("万華鏡2");
        // The four numbers after the type go on exactly as stored, in record order: lines, left,
        // top, size.
        engine->setParams(type, record.fields[2], record.fields[3], record.fields[4],
                          record.fields[5]);
        return engine;
    }
    // The preview member gets the picture here.
    void setTarget(UZudPinsel* pinsel) override { preview.setPicture(pinsel); }
    RadialPreviewTarget preview;
};
