#pragma once
// Record parts of the camera-shake, mirage, motion-blur and zoom commands.

#include "filters/blurs/filter_dash.h"
#include "filters/blurs/filter_hand_blur.h"
#include "filters/blurs/filter_mirrage.h"
#include "filters/blurs/filter_motion_blur.h"
#include "filters/records/filter_record_command.h"

// Tag, angle (degrees), width (per mille of the longer side), density 1..9.
class CFilterBlur : public FilterRecordCommand<CFilterBlur, 4, FilterBlurWithData> {
  public:
    static constexpr int32_t kCommandId = 33421;
    static constexpr int32_t kMacroId = 520;
    static constexpr int32_t kTag = 3212;
    static Record defaultRecord() { return Record{{kTag, 45, 20, 4}}; }
    static std::unique_ptr<FilterBlurWithData> buildEngine(const Record& r) {
        return std::make_unique<FilterBlurWithData>(r.fields[1], r.fields[2], r.fields[3]);
    }
};

// Tag, angle, width (percent), density 1..9, count 1..9, condition 0 all, 1 bright, 2 dark.
class CFilterMirrage : public FilterRecordCommand<CFilterMirrage, 6, FilterMirrageWithData> {
  public:
    static constexpr int32_t kCommandId = 33422;
    static constexpr int32_t kMacroId = 521;
    static constexpr int32_t kTag = 3220;
    static Record defaultRecord() { return Record{{kTag, 45, 50, 4, 4, 0}}; }
    static std::unique_ptr<FilterMirrageWithData> buildEngine(const Record& r) {
        return std::make_unique<FilterMirrageWithData>(r.fields[1], r.fields[2], r.fields[3],
                                                       r.fields[4], r.fields[5]);
    }
};

// Tag, strength 1..100, direction (degrees).
class CFilterMotionBlur
    : public FilterRecordCommand<CFilterMotionBlur, 3, FilterMotionBlurWithData> {
  public:
    static constexpr int32_t kCommandId = 33423;
    static constexpr int32_t kMacroId = 522;
    static constexpr int32_t kTag = 3233;
    static Record defaultRecord() { return Record{{kTag, 13, 0}}; }
    static std::unique_ptr<FilterMotionBlurWithData> buildEngine(const Record& r) {
        return std::make_unique<FilterMotionBlurWithData>(r.fields[1], r.fields[2]);
    }
};

// Tag, strength 1..100, centre clear rate 0..100, precision 0..2, kind 0 radial or 1 circular,
// angle (twist -45..45, arc 1..90).
class CFilterDash : public FilterRecordCommand<CFilterDash, 6, FilterDashWithData> {
  public:
    static constexpr int32_t kCommandId = 33424;
    static constexpr int32_t kMacroId = 523;
    static constexpr int32_t kTag = 3237;
    static Record defaultRecord() { return Record{{kTag, 50, 50, 1, 0, 0}}; }
    static std::unique_ptr<FilterDashWithData> buildEngine(const Record& r) {
        return std::make_unique<FilterDashWithData>(r.fields[1], r.fields[2], r.fields[3],
                                                    r.fields[4], r.fields[5]);
    }
};

// Registers the makers of these commands with the filter factory.
void registerBlurFilterMakers();
