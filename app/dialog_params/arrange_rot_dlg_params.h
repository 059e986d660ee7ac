#pragma once
// The angle dialog's parameter block (8 bytes, little-endian): the angle in degrees as a 32-bit
// float, then the direction (int32, 0 clockwise, 1 counter-clockwise). A block of another size,
// an angle that is not finite or lies beyond 359.99 either way, or another direction is refused
// and leaves the settings as they were.

#include <cstdint>
#include <span>

#include "app/env/dialog_data.h"

inline constexpr int32_t kArrangeRotDialogId = 151;

class CArrangeRotDlgParams : public DialogParams {
  public:
    static constexpr int32_t kSize = 8;
    static constexpr float kMaxDegrees = 359.99f;
    static constexpr int32_t kClockwise = 0, kCounterClockwise = 1;

    float angle = 45.0f;  // degrees
    int32_t direction = kClockwise;

    bool loadParams(std::span<const uint8_t> block) override;
    int32_t paramSize() const override { return kSize; }
    bool saveParams(std::span<uint8_t> block) const override;
};
