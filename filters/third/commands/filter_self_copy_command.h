#pragma once
// The rotated shrinking copy command: tag, ratio (1..99 percent), angle (-359..359 degrees),
// minRatio (0..99 percent), centreX, centreY (percent), clip.

#include "filters/third/base/effect_command.h"
#include "filters/third/commands/filter_radiation_mozaic_target.h"
#include "filters/third/engines/filter_self_copy.h"

class CFilterSelfCopy : public EffectFilterCommand<CFilterSelfCopy, 7, FilterSelfCopyWithData> {
  public:
    static constexpr int32_t kCommandId = 35150;
    static constexpr int32_t kMacroId = 573;
    static constexpr int32_t kTag = 3870;
    static Record defaultRecord() { return Record{{kTag, 90, 10, 30, 50, 50, 0}}; }
    static std::unique_ptr<FilterSelfCopyWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterSelfCopyWithData>("自己複製");
        engine->setParams(50, 50, 90, 0, 30, 0);
        // The angle is held before it is negated, so -2^31 cannot overflow.
        const int32_t angle =
            std::clamp(record.fields[2], FilterSelfCopy::kAngleMin, FilterSelfCopy::kAngleMax);
        engine->setParams(record.fields[4], record.fields[5], record.fields[1], -angle,
                          record.fields[3], record.fields[6]);
        return engine;
    }
    void setTarget(UZudPinsel* pinsel) override { preview.setThumbnail(pinsel); }
    RadialPreviewTarget preview;
};
