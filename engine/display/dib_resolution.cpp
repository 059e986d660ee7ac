#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/display/dib_convert.h"

namespace JQ {

namespace {

// Truncation toward zero of a float that may lie outside int32 (or be NaN: 0).
int32_t truncClamped(float v) {
    if (std::isnan(v)) return 0;
    return static_cast<int32_t>(std::clamp(v, -2147483520.0f, 2147483520.0f));
}

}  // namespace

int32_t dpiFromPixelsPerMeter(int32_t ppm) {
    const int32_t dpi = truncClamped(static_cast<float>(ppm) * 0.025405787f);
    return static_cast<int16_t>(dpi);  // kept to 16 bits with sign
}

int32_t pixelsPerMeterFromDpi(int32_t dpi) {
    if (dpi < 1) return 2834;
    return truncClamped(static_cast<float>(dpi) * 39.36111f);
}

int32_t infoDpiFromPixelsPerMeter(int32_t ppm) {
    const float scaled = static_cast<float>(int64_t{ppm} * 72 + 36);
    return truncClamped(scaled * 0.00035285816f);
}

}  // namespace JQ
