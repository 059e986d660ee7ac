#pragma once
// The fill dialog's block ("塗りつぶし設定"): colour choice, opacity in percent, blend index
// and the transparency-protect flag, as four ints.

#include <cstdint>
#include <span>

#include "app/env/dialog_data.h"

class EditPaintDlgParams : public DialogParams {
  public:
    static constexpr int32_t kTemplateId = 166;
    static constexpr int32_t kParamSize = 16;

    int32_t colour = 0;     // 0 to 3, 0 drawing colour, 1 background, 2 and 3 the further colours
    int32_t opacity = 100;  // 0 to 100
    int32_t blend = 0;      // 0 to 15, row of the blend list
    int32_t protect = 0;    // 0 or 1: "透明部分の保護" ticked

    bool loadParams(std::span<const uint8_t> block) override;
    int32_t paramSize() const override { return kParamSize; }
    bool saveParams(std::span<uint8_t> block) const override;
};
