#pragma once
// The grid dialog's parameter block (16 bytes, four little-endian int32): horizontal step,
// vertical step (pixels, 2 to 100), grid shown, snap on (0 or 1). A block of another size or
// with a value outside those is refused and leaves the settings as they were: a step of 0 would
// divide by zero wherever points snap to the grid.

#include <cstdint>
#include <span>

#include "app/env/dialog_data.h"

inline constexpr int32_t kShowGlidDialogId = 156;

class CShowGlidDlgParams : public DialogParams {
  public:
    static constexpr int32_t kSize = 16;
    static constexpr int32_t kMinStep = 2, kMaxStep = 100;

    // All 0 until the command fills them from the view's grid.
    int32_t stepX = 0;
    int32_t stepY = 0;
    int32_t shown = 0;
    int32_t snap = 0;

    bool loadParams(std::span<const uint8_t> block) override;
    int32_t paramSize() const override { return kSize; }
    bool saveParams(std::span<uint8_t> block) const override;
    // The steps lie within 2..100 and the flags are 0 or 1.
    bool valid() const;
};
