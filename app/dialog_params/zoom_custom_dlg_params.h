#pragma once
// The custom zoom dialog's settings: a percent of 5 to 1600 (100 at first). It keeps no
// parameter block: both block operations refuse every block.

#include <cstdint>
#include <span>

#include "app/env/dialog_data.h"

inline constexpr int32_t kZoomCustomDialogId = 654;

class CZoomCustomDlgParams : public DialogParams {
  public:
    static constexpr uint32_t kMinPercent = 5, kMaxPercent = 1600;

    uint32_t percent = 100;

    bool loadParams(std::span<const uint8_t>) override { return false; }
    int32_t paramSize() const override { return 0; }
    bool saveParams(std::span<uint8_t>) const override { return false; }
    bool valid() const { return percent >= kMinPercent && percent <= kMaxPercent; }
};
