#pragma once
// The kaleidoscope command: record tag, divisions, angle (an IEEE single in the field's bits),
// reflect. The run's target is kept for the dialog's thumbnail.

#include <bit>

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_kaleidoscope.h"

class CFilterKaleidoscope
    : public EffectFilterCommand<CFilterKaleidoscope, 4, FilterKaleidoscopeWithData> {
  public:
    static constexpr int32_t kCommandId = 33459;
    static constexpr int32_t kMacroId = 538;
    static constexpr int32_t kTag = 3600;
    static Record defaultRecord() { return Record{{kTag, 4, std::bit_cast<int32_t>(0.0f), 0}}; }
    static std::unique_ptr<FilterKaleidoscopeWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterKaleidoscopeWithData>();
        engine->setParams(record.fields[1],
                          kaleidoscopeAngle(std::bit_cast<float>(record.fields[2])),
                          record.fields[3]);
        return engine;
    }

    void setTarget(UZudPinsel* pinsel) override { target_ = pinsel; }
    UZudPinsel* target() const { return target_; }

  private:
    UZudPinsel* target_ = nullptr;
};
