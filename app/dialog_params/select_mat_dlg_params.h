#pragma once
// The matting dialog's block ("ﾏｯﾃｨﾝｸﾞ"): fringe width in pixels, mode (0 white matte, 1 black
// matte, 2 fringe removal) and the target colour row, which the command keeps but does not read.

#include <cstdint>
#include <span>

#include "app/env/dialog_data.h"

class SelectMatDlgParams : public DialogParams {
  public:
    static constexpr int32_t kTemplateId = 168;
    static constexpr int32_t kParamSize = 12;

    int32_t width = 1;   // 1 to 64
    int32_t mode = 0;    // 0 to 2
    int32_t target = 0;  // 0 to 3

    bool loadParams(std::span<const uint8_t> block) override;
    int32_t paramSize() const override { return kParamSize; }
    bool saveParams(std::span<uint8_t> block) const override;
};
