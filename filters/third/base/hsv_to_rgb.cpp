/*
 * Turns hue in degrees and saturation and value in percent into 16-bit RGB: the pure hue is mixed
 * towards white, then scaled by value.
 */
#include "filters/third/base/hsv_to_rgb.h"

#include <algorithm>
#include <cmath>

std::array<uint16_t, 3> hsvToRgb(const JQ::ColorHSV& hsv) {
    float f = hsv.hue * 0.016666668f;
    if (!(f >= 0.0f)) f = 0.0f;  // negative or NaN
    if (f > 6.0f) f = 6.0f;
    // Hue 360 gives f = 6; held in sector 5 it yields pure red, the same as hue 0.
    const int32_t sector = std::min(5, static_cast<int32_t>(f));
    std::array<float, 3> pure{};
    switch (sector) {
        case 0:
            pure = {65535.0f, f * 65535.0f, 0.0f};
            break;
        case 1:
            pure = {(2.0f - f) * 65535.0f, 65535.0f, 0.0f};
            break;
        case 2:
            pure = {0.0f, 65535.0f, (f - 2.0f) * 65535.0f};
            break;
        case 3:
            pure = {0.0f, (4.0f - f) * 65535.0f, 65535.0f};
            break;
        case 4:
            pure = {(f - 4.0f) * 65535.0f, 0.0f, 65535.0f};
            break;
        default:
            pure = {65535.0f, 0.0f, (6.0f - f) * 65535.0f};
            break;
    }
    const float grey = 1.0f - hsv.saturation * 0.01f;
    const float scale = hsv.value * 0.01f;
    std::array<uint16_t, 3> out{};
    for (size_t i = 0; i < 3; ++i) {
        // Saturation 50 at value 100 lifts a zero channel to 32767.5, which rounds to 32768.
        const float v = scale * (pure[i] + grey * (65535.0f - pure[i])) + 0.5f;
        // Clamping comes before the cast because converting an out-of-range float is undefined.
        out[i] = static_cast<uint16_t>(std::isfinite(v) ? std::clamp(v, 0.0f, 65535.0f) : 0.0f);
    }
    return out;
}
