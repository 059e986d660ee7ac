#pragma once
// Degrees as the effect engines take them: the conversion factor they share, and angles reduced
// into 0..359 by the mathematical remainder (-1 becomes 359) in 64 bits, so no record value
// overflows.

#include <cstdint>

inline constexpr double kBlurDegree = 0.01745329277777778;

inline int32_t reduceDegrees(int64_t degrees) {
    const int64_t r = degrees % 360;
    return static_cast<int32_t>(r < 0 ? r + 360 : r);
}
