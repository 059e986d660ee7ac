#pragma once
// Conversion of pointer coordinates to whole pixels.

#include <cmath>
#include <cstdint>
#include <limits>

namespace JQ::Pinsel {

// Truncates toward zero, clamped to the int32 range (NaN gives 0): a pointer far outside the
// canvas must not overflow the conversion.
inline int32_t pointToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace JQ::Pinsel
