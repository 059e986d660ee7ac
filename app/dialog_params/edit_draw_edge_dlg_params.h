#pragma once
// The border dialog's block ("境界線を描く"): line width, position (0 centred, 1 inside,
// 2 outside), opacity in percent, blend index, transparency-protect flag and colour choice.

#include <cstdint>
#include <span>

#include "app/env/dialog_data.h"

class EditDrawEdgeDlgParams : public DialogParams {
  public:
    static constexpr int32_t kTemplateId = 167;
    static constexpr int32_t kParamSize = 24;

    int32_t width = 1;      // 1 to 16
    int32_t position = 0;   // 0 to 2: centred, inside, outside
    int32_t opacity = 100;  // 0 to 100
    int32_t blend = 0;      // 0 to 15
    int32_t protect = 0;    // 0 or 1: "透明部分の保護" ticked
    int32_t colour = 0;     // 0 to 3, as the fill dialog's

    bool loadParams(std::span<const uint8_t> block) override;
    int32_t paramSize() const override { return kParamSize; }
    bool saveParams(std::span<uint8_t> block) const override;
};
