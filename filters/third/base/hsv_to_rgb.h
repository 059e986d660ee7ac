#pragma once
// Hue (degrees), saturation and value (percent) back to 16-bit red, green and blue, the way the
// stained glass and pastel engines colour their pixels (single precision, rounded to nearest).

#include <array>
#include <cstdint>

#include "engine/storage/ramp/color_hsv.h"

// A hue just under 360 whose scaled value rounds up to 6 stays in the last sector; a hue outside
// 0..360 (or not finite) is held at the nearer end.
std::array<uint16_t, 3> hsvToRgb(const JQ::ColorHSV& hsv);
