#pragma once
// The image-resolution dialog's parameter block: 28 bytes, seven little-endian int32 fields in
// this order. A block of another size, or with a value the dialog's controls cannot hold (sizes
// 1 to 15000 pixels, resolution 1 to 2880, a unit other than pixels or millimetres, flags other
// than 0 or 1), is refused and leaves the fields as they were.

#include <cstdint>
#include <span>

#include "app/env/dialog_data.h"

inline constexpr int32_t kEditSizeDpiDialogId = 157;
inline constexpr int32_t kEditSizeDpiParamSize = 28;

class EditSizeDpiParams : public DialogParams {
  public:
    int32_t width = 640;  // in: the current width in pixels; out: the chosen one
    int32_t height = 480;
    int32_t widthUnit = 0;  // 0 pixels, 1 millimetres
    int32_t heightUnit = 0;
    int32_t resolution = 72;  // dots per inch
    int32_t keepAspect = 1;
    int32_t fixedFileSize = 0;

    bool loadParams(std::span<const uint8_t> block) override;
    int32_t paramSize() const override { return kEditSizeDpiParamSize; }
    // Writes nothing into a block of another size (false).
    bool saveParams(std::span<uint8_t> block) const override;
};
