/*
 * Maps a six-field record onto the radial gradation engine and keeps the target's picture size for
 * the dialog.
 */
#pragma once
// The radial gradation command: tag, centreX, centreY (percent), gradation (0 flat), lines
// (1..90, twice as many sectors), ringSize (1..1000 pixels).

#include "filters/third/base/effect_command.h"
#include "filters/third/commands/filter_radiation_mozaic_target.h"
#include "filters/third/engines/filter_radiation_grad.h"

class CFilterRadiationGrad
    : public EffectFilterCommand<CFilterRadiationGrad, 6, FilterRadiationGradWithData> {
  public:
    static constexpr int32_t kCommandId = 35165;
    static constexpr int32_t kMacroId = 586;
    static constexpr int32_t kTag = 3910;
    static Record defaultRecord() { return Record{{kTag, 50, 50, 1, 16, 50}}; }
    static std::unique_ptr<FilterRadiationGradWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterRadiationGradWithData>("放射ｸﾞﾗﾃﾞｰｼｮﾝ");
        // Fixed values go in first and the record's follow in the second call, so the two calls
        // must keep this order.
        engine->setParams(50, 50, 32, 32, 0);
        // Clamping before doubling rules out overflow: 16 lines give 32 sectors, and 200 lines
        // give 180.
        const int32_t lines = std::clamp(record.fields[4], 1, 90);
        engine->setParams(record.fields[1], record.fields[2], 2 * lines, record.fields[5],
                          record.fields[3]);
        return engine;
    }
    // Keeps the full picture size, not the thumbnail's.
    void setTarget(UZudPinsel* pinsel) override { preview.setPicture(pinsel); }
    RadialPreviewTarget preview;
};
