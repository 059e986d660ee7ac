#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/display/dib_convert.h"

namespace JQ {

namespace {

// The constants are single precision, the products wider, as the processor's floating-point
// unit forms them: 72 dpi then copies as 2833 pixels per metre, not the 2834 a float product
// would round to.
constexpr double kDpiPerPpm = 0.025405787f;
constexpr double kPpmPerDpi = 39.36111f;
constexpr double kInfoDpiPerPpm = 0.00035285816f;

// Truncation toward zero of a value that may lie outside int32 (or be NaN: 0).
int32_t truncClamped(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int32_t>(std::clamp(v, double{INT32_MIN}, double{INT32_MAX}));
}

}  // namespace

int32_t dpiFromPixelsPerMeter(int32_t ppm) {
    const int32_t dpi = truncClamped(ppm * kDpiPerPpm);
    return static_cast<int16_t>(dpi);  // kept to 16 bits with sign
}

int32_t pixelsPerMeterFromDpi(int32_t dpi) {
    if (dpi < 1) return 2834;
    return truncClamped(dpi * kPpmPerDpi);
}

int32_t infoDpiFromPixelsPerMeter(int32_t ppm) {
    return truncClamped(static_cast<double>(int64_t{ppm} * 72 + 36) * kInfoDpiPerPpm);
}

}  // namespace JQ
