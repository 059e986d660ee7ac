#pragma once
// The scale dialog's parameter block (24 bytes, six little-endian int32): width and height in
// pixels (in: the size scaled from; out: the chosen size), width unit, height unit (0 pixels,
// 1 millimetres), the document's resolution and the keep-aspect flag. A block of another size or
// with a value the dialog cannot hold (sizes 1 to 15000, a resolution below 1, a unit or flag
// other than 0 and 1) is refused and leaves the settings as they were.

#include <cstdint>
#include <span>

#include "app/dialog_params/edit_size_limits.h"
#include "app/env/dialog_data.h"

inline constexpr int32_t kArrangeZoonDialogId = 152;

class CArrangeZoonDlgParams : public DialogParams {
  public:
    static constexpr int32_t kSize = 24;
    static constexpr int32_t kMaxPixels = editsizelimits::kMaxPixels;
    static constexpr int32_t kMaxResolution = editsizelimits::kMaxResolution;

    int32_t width = 640;
    int32_t height = 480;
    int32_t widthUnit = 0;
    int32_t heightUnit = 0;
    int32_t resolution = 72;
    int32_t keepAspect = 1;

    bool loadParams(std::span<const uint8_t> block) override;
    int32_t paramSize() const override { return kSize; }
    bool saveParams(std::span<uint8_t> block) const override;
};
