/*
 * Ties each command's parameter record to the engine that does its work. A class passes its own
 * type, its field count including the tag, and its engine type to FilterRecordCommand, then
 * supplies ids, a default record and buildEngine. Field 0 holds the tag in every record, so
 * buildEngine reads from field 1 on and passes the values to the engine's constructor as stored.
 */
#pragma once
// Record parts of the emboss, diffusion, wind, oil-painting and solarisation commands.

#include "filters/records/filter_record_command.h"
#include "filters/relief/filter_diffusion.h"
#include "filters/relief/filter_emboss.h"
#include "filters/relief/filter_oilpicture.h"
#include "filters/relief/filter_solarization.h"
#include "filters/relief/filter_wind.h"

// Tag, direction 0..7 (clockwise from up).
class CFilterEmboss : public FilterRecordCommand<CFilterEmboss, 2, FilterEmbossWithData> {
  public:
    static constexpr int32_t kCommandId = 33428;
    static constexpr int32_t kMacroId = 528;
    static constexpr int32_t kTag = 3207;
    // Direction 7 is the last of eight steps clockwise from up: 7 x 45 = 315 degrees, up and to
    // the left.
    static Record defaultRecord() { return Record{{kTag, 7}}; }
    static std::unique_ptr<FilterEmbossWithData> buildEngine(const Record& r) {
        return std::make_unique<FilterEmbossWithData>(r.fields[1]);
    }
};

// Tag, strength 1..400.
class CFilterDiffusion : public FilterRecordCommand<CFilterDiffusion, 2, FilterDiffusionWithData> {
  public:
    static constexpr int32_t kCommandId = 33429;
    static constexpr int32_t kMacroId = 529;
    static constexpr int32_t kTag = 3162;
    static Record defaultRecord() { return Record{{kTag, 16}}; }
    static std::unique_ptr<FilterDiffusionWithData> buildEngine(const Record& r) {
        return std::make_unique<FilterDiffusionWithData>(r.fields[1]);
    }
};

// Tag, strength 1..100, direction 0 left, 1 up, 2 right, 3 down (where the needle points).
class CFilterWind : public FilterRecordCommand<CFilterWind, 3, FilterWindWithData> {
  public:
    static constexpr int32_t kCommandId = 33430;
    static constexpr int32_t kMacroId = 530;
    static constexpr int32_t kTag = 3197;
    // Strength 20 with the needle left: for a longer side of 1000 pixels, 20 percent of 500 lets a
    // streak add up to 100 pixels.
    static Record defaultRecord() { return Record{{kTag, 20, 0}}; }
    static std::unique_ptr<FilterWindWithData> buildEngine(const Record& r) {
        // The engine maps the direction itself; mapping it here as well would turn 0 into 2 and
        // then into 3.
        return std::make_unique<FilterWindWithData>(r.fields[1], r.fields[2]);
    }
};

// Tag, touch 1..10, variant (no control).
class CFilterOilpicture
    : public FilterRecordCommand<CFilterOilpicture, 3, FilterOilpictureWithData> {
  public:
    static constexpr int32_t kCommandId = 33431;
    static constexpr int32_t kMacroId = 541;
    static constexpr int32_t kTag = 3167;
    static Record defaultRecord() { return Record{{kTag, 5, 0}}; }
    static std::unique_ptr<FilterOilpictureWithData> buildEngine(const Record& r) {
        // The variant has no control, yet it travels in the record and reaches the engine from
        // there.
        return std::make_unique<FilterOilpictureWithData>(r.fields[1], r.fields[2]);
    }
};

// Tag, side 0 "明るい方に補正" or 1 "暗い方に補正".
class CFilterSolarization
    : public FilterRecordCommand<CFilterSolarization, 2, FilterSolarizationWithData> {
  public:
    static constexpr int32_t kCommandId = 33427;
    static constexpr int32_t kMacroId = 526;
    static constexpr int32_t kTag = 3250;
    static Record defaultRecord() { return Record{{kTag, 0}}; }
    static std::unique_ptr<FilterSolarizationWithData> buildEngine(const Record& r) {
        return std::make_unique<FilterSolarizationWithData>(r.fields[1]);
    }
};

// Registers the makers of these commands with the filter factory.
void registerReliefFilterMakers();
