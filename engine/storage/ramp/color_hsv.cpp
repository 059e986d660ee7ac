/*
 * Turns 16-bit RGB into hue, saturation and value, and brings hue and saturation back into range
 * after arithmetic on them. rgbToHsvFloat takes value from the largest channel and saturation from
 * the spread, then centres the hue on whichever channel is largest. A grey leaves early with hue
 * and saturation 0, so neither division meets a zero.
 */
#include "engine/storage/ramp/color_hsv.h"

#include <algorithm>
#include <cmath>

namespace JQ {

void ColorHSV::normalizeHue() {
    if (!std::isfinite(hue)) {
        hue = 0;
        return;
    }
    // Whole turns first, so a far-off hue costs no long loop; the steps then settle rounding.
    if (hue >= 720.0f || hue < -360.0f) hue = std::fmod(hue, 360.0f);
    while (hue < 0) hue += 360.0f;
    while (hue >= 360.0f) hue -= 360.0f;
}

void ColorHSV::clampSaturation() {
    saturation = std::clamp(saturation, 0.0f, 100.0f);
}

ColorHSV rgbToHsvFloat(uint16_t red, uint16_t green, uint16_t blue) {
    const int32_t r = red, g = green, b = blue;
    const int32_t max = std::max({r, g, b});
    const int32_t min = std::min({r, g, b});
    ColorHSV hsv;
    hsv.value = static_cast<float>(max) * (100.0f / 65535.0f);
    const int32_t delta = max - min;
    if (delta == 0) return hsv;
    hsv.saturation = static_cast<float>(delta) * 100.0f / static_cast<float>(max);
    const float d = static_cast<float>(delta);
    if (max == r) {
        hsv.hue = static_cast<float>(g - b) * 60.0f / d;
        // Magenta (65535, 0, 65535) gives -60 here and becomes 300.
        if (hsv.hue < 0) hsv.hue += 360.0f;
    } else if (max == g) {
        hsv.hue = static_cast<float>(b - r) * 60.0f / d + 120.0f;
    } else {
        hsv.hue = static_cast<float>(r - g) * 60.0f / d + 240.0f;
    }
    return hsv;
}

}  // namespace JQ
