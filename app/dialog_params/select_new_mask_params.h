#pragma once
// The display-mask dialog's choice ("選択範囲を表示ﾏｽｸにする"): 0 replaces the layer's mask,
// 1 adds to it.

#include <cstdint>
#include <span>

#include "app/env/dialog_data.h"

class SelectNewMaskParams : public DialogParams {
  public:
    static constexpr int32_t kTemplateId = 657;
    static constexpr int32_t kParamSize = 4;

    int32_t choice = 0;  // 0 to 1

    bool loadParams(std::span<const uint8_t> block) override;
    int32_t paramSize() const override { return kParamSize; }
    bool saveParams(std::span<uint8_t> block) const override;
};
