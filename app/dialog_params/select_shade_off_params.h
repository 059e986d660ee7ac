#pragma once
// The feather dialog's block ("境界をぼかす"): the radius in pixels.

#include <cstdint>
#include <span>

#include "app/env/dialog_data.h"

class SelectShadeOffParams : public DialogParams {
  public:
    static constexpr int32_t kTemplateId = 153;
    static constexpr int32_t kParamSize = 4;

    int32_t radius = 1;  // 1 to 100

    bool loadParams(std::span<const uint8_t> block) override;
    int32_t paramSize() const override { return kParamSize; }
    bool saveParams(std::span<uint8_t> block) const override;
};
