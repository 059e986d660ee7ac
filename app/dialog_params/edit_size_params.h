#pragma once
// The canvas-size dialog's parameter block: 24 bytes, six little-endian int32 fields in this
// order. A block of another size, or with a value the dialog's controls cannot hold (anchor 0 to
// 8, sizes 1 to 15000 pixels, a resolution below 1, a unit other than pixels or millimetres), is
// refused and leaves the fields as they were.

#include <cstdint>
#include <span>

#include "app/env/dialog_data.h"

inline constexpr int32_t kEditSizeDialogId = 158;
inline constexpr int32_t kEditSizeParamSize = 24;

class EditSizeParams : public DialogParams {
  public:
    // Where the old image stays: 0 top left, 1 top, 2 top right, 3 left, 4 centre, ... 8 bottom
    // right, row by row.
    int32_t anchor = 0;
    int32_t width = 640;  // in: the current width in pixels; out: the chosen one
    int32_t height = 480;
    int32_t widthUnit = 0;  // 0 pixels, 1 millimetres
    int32_t heightUnit = 0;
    int32_t resolution = 72;

    bool loadParams(std::span<const uint8_t> block) override;
    int32_t paramSize() const override { return kEditSizeParamSize; }
    // Writes nothing into a block of another size (false).
    bool saveParams(std::span<uint8_t> block) const override;
};
