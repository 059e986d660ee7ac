/*
 * Maps a six-field record onto the radial mosaic engine and keeps a thumbnail-sized preview target
 * for the dialog.
 */
#pragma once
// The radial mosaic command: tag, type (0 squares, 1 triangles, 2 circles; others paint no
// cells), centreX, centreY (percent), clearRate (0..100), changeRate (1..10).

#include "filters/third/base/effect_command.h"
#include "filters/third/commands/filter_radiation_mozaic_target.h"
#include "filters/third/engines/filter_radiation_mozaic.h"

class CFilterRadiationMozaic
    : public EffectFilterCommand<CFilterRadiationMozaic, 6, FilterRadiationMozaicWithData> {
  public:
    static constexpr int32_t kCommandId = 35159;
    static constexpr int32_t kMacroId = 582;
    static constexpr int32_t kTag = 3880;
    static Record defaultRecord() { return Record{{kTag, 0, 50, 50, 50, 5}}; }
    static std::unique_ptr<FilterRadiationMozaicWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterRadiationMozaicWithData>("放射");
        // The five settings go over in record order, so the type comes before the centre.
        engine->setParams(record.fields[1], record.fields[2], record.fields[3], record.fields[4],
                          record.fields[5]);
        return engine;
    }
    // A 2000 x 1000 picture is kept as 500 x 250; a null pinsel leaves the size at 500 x 500.
    void setTarget(UZudPinsel* pinsel) override { preview.setThumbnail(pinsel); }
    RadialPreviewTarget preview;
};
