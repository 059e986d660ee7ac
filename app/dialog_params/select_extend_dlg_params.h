#pragma once
// The block of the expand ("拡張", template 155) and contract ("縮小", template 620) dialogs:
// the amount in pixels. One class serves both; the command names the template.

#include <cstdint>
#include <span>

#include "app/env/dialog_data.h"

class SelectExtendDlgParams : public DialogParams {
  public:
    static constexpr int32_t kTemplateId = 155;
    static constexpr int32_t kShrinkTemplateId = 620;
    static constexpr int32_t kParamSize = 4;

    int32_t amount = 1;  // 1 to 16

    bool loadParams(std::span<const uint8_t> block) override;
    int32_t paramSize() const override { return kParamSize; }
    bool saveParams(std::span<uint8_t> block) const override;
};
