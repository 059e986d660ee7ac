#pragma once
// Hue, saturation and value in floats, the space of the HSV gradations.

#include <cstdint>

namespace JQ {

struct ColorHSV {
    float hue = 0;         // degrees, 0 <= hue < 360 once normalised
    float saturation = 0;  // percent
    float value = 0;       // percent

    // Brings the hue into 0 <= hue < 360 by whole turns (a non-finite hue becomes 0).
    void normalizeHue();
    // Saturation into 0 .. 100.
    void clampSaturation();
};

// Channels on the 65535 scale; a grey has hue 0 and saturation 0.
ColorHSV rgbToHsvFloat(uint16_t red, uint16_t green, uint16_t blue);

}  // namespace JQ
