#pragma once
// The lighting command's record part: the variable lamp record (72 bytes per block plus 4), the
// engine built from its lamps, and the size of the area the dialog places its lamps on.

#include <memory>

#include "filters/filter_base.h"
#include "filters/records/filter_record.h"
#include "filters/solid/scene/filter_lighting.h"
#include "filters/solid/scene/lighting_source.h"

class CFilterLighting : public CFilterBase, public FilterRecordPart {
  public:
    static constexpr int32_t kCommandId = 33460;
    static constexpr int32_t kMacroId = 527;
    static constexpr int32_t kTag = LightingParams::kTag;
    // The area the lamps are placed on when there is no picture.
    static constexpr int32_t kNoTargetSide = 500;

    using Record = LightingParams;
    static Record& staticRecord();
    static Record defaultRecord() { return LightingParams::defaults(); }

    int32_t targetWidth = kNoTargetSide;
    int32_t targetHeight = kNoTargetSide;

    int32_t macroId() const override { return kMacroId; }
    int32_t paramSize() const override { return staticRecord().size(); }
    bool loadParams(std::span<const uint8_t> blob) override { return staticRecord().load(blob); }
    void saveParams(std::span<uint8_t> blob) const override { staticRecord().save(blob); }
    int32_t paramSize() override { return staticRecord().size(); }
    // Refuses blobs under 4 bytes and every size the record does not take.
    bool loadParams(const uint8_t* blob, int32_t size) override;
    bool saveParams(uint8_t* blob, int32_t size) override;
    void applyLast() override;
    bool runsFromMenu() const override { return true; }
    int runModal() override {
        applyLast();
        return 1;
    }
    // The work area's size: the selection's bounds when valid, else the picture's; 500 x 500
    // without an engine.
    void setTarget(UZudPinsel* pinsel) override;

    // The engine of lamps 1 .. count - 1 and the ambient; null for another tag.
    static std::unique_ptr<FilterLightingWithData> apply(const Record& record);
    std::unique_ptr<FilterLightingWithData> lastEngine() const { return apply(staticRecord()); }
};
