#pragma once
// The selection-border dialog's block ("境界線"): outer and inner width in pixels.

#include <cstdint>
#include <span>

#include "app/env/dialog_data.h"

class SelectEdgeDlgParams : public DialogParams {
  public:
    static constexpr int32_t kTemplateId = 154;
    static constexpr int32_t kParamSize = 8;

    int32_t outer = 0;  // 0 to 100
    int32_t inner = 0;  // 0 to 100

    bool loadParams(std::span<const uint8_t> block) override;
    int32_t paramSize() const override { return kParamSize; }
    bool saveParams(std::span<uint8_t> block) const override;
};
