#pragma once
// Record parts of the lens-flare, cross-light and light-and-shadow commands.

#include <array>
#include <optional>

#include "filters/light/cross_light.h"
#include "filters/light/lens_flare.h"
#include "filters/light/light_and_shadow.h"
#include "filters/records/filter_record_command.h"

// Tag, colour type, strength, shape, then five IEEE singles in the fields' bits: light x, light
// y, end x, end y (percent of the region) and the light size (percent of its longer side).
class CFilterLensFlare : public FilterRecordCommand<CFilterLensFlare, 9, FilterLensFlareWithData> {
  public:
    static constexpr int32_t kCommandId = 33425;
    // Its first record changes nothing on its own: the menu item waits for the dialog.
    static constexpr bool kWaitsForDialog = true;
    static constexpr int32_t kMacroId = 524;
    static constexpr int32_t kTag = 3244;
    // Positions beyond this many percent (or not finite) build no engine.
    static constexpr float kPercentLimit = 10000.0f;
    static Record defaultRecord();
    static float floatField(const Record& record, size_t index);
    static void setFloatField(Record& record, size_t index, float value);
    // The engine's parameters, or none for a record whose floats are unusable. Colour types
    // outside 0..2 act as 1, shapes outside 0..2 as 0.
    static std::optional<LensFlareParams> paramsOf(const Record& record);
    static std::unique_ptr<FilterLensFlareWithData> buildEngine(const Record& record);
};

// Tag, size, pattern number (the random seed), brightness, rays, colour mode, the two threshold
// ends, then two colours of four 16-bit words (red, green, blue, opacity), two to a field.
class CFilterCrossLight
    : public FilterRecordCommand<CFilterCrossLight, 12, FilterCrossLightWithData> {
  public:
    static constexpr int32_t kCommandId = 33426;
    // Its first record changes nothing on its own: the menu item waits for the dialog.
    static constexpr bool kWaitsForDialog = true;
    static constexpr int32_t kMacroId = 525;
    static constexpr int32_t kTag = 3253;
    static Record defaultRecord();
    // Keeps the first two drawing colours as colour 1 and colour 2.
    void setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                   const JQ::FColor16& third) override;
    static void setRecordColour(Record& record, int32_t slot, const JQ::FColor16& colour);
    static JQ::FColor16 recordColour(const Record& record, int32_t slot);
    // Size and brightness clamp to 0..100 (beyond, runs grow without bound and colours wrap);
    // rays outside 0..4 act as 3, colour modes outside 0..4 as 0.
    static CrossLightParams paramsOf(const Record& record);
    static std::unique_ptr<FilterCrossLightWithData> buildEngine(const Record& record) {
        return std::make_unique<FilterCrossLightWithData>(paramsOf(record));
    }
};

// Tag, height 1..10, light strength 1..100, light position 0..3.
class CFilterLightAndShadow
    : public FilterRecordCommand<CFilterLightAndShadow, 4, FilterLightAndShadowWithData> {
  public:
    static constexpr int32_t kCommandId = 33436;
    static constexpr int32_t kMacroId = 534;
    static constexpr int32_t kTag = 3191;
    static Record defaultRecord() { return Record{{kTag, 5, 50, 0}}; }
    static std::unique_ptr<FilterLightAndShadowWithData> buildEngine(const Record& record);
};

// Registers the makers of these commands with the filter factory.
void registerLightFilterMakers();
