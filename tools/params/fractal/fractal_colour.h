#pragma once
// The fractal's colour of a point: from its iteration count, its place in the square and the
// record's colouring fields, ten ways (hue wheels, the two drawing colours, rings). A pure
// function, shared by the dialog's preview (high bytes) and the final picture (16 bits).

#include <array>
#include <cstdint>

#include "tools/params/fractal/fractal_params.h"

namespace JQ {

using FractalColor16 = std::array<uint16_t, 4>;  // red, green, blue, fourth

// The two drawing colours handed to the fractal dialog, with the first colour's hue.
struct FractalColors {
    FractalColor16 first{};
    FractalColor16 second{};
    float firstHue = 0;

    void setColors(const FractalColor16& color1, const FractalColor16& color2);
};

// Red, green and blue at 16 bits for the block at (x, y) of a side x side square, from the
// settings' coloring, colorStep and maxIterations; black for count 0. A coloring outside 0..9
// is taken as 0.
std::array<uint16_t, 3> colorOfPoint(const FractalSettings& settings, const FractalColors& colours,
                                     int32_t side, int32_t x, int32_t y, int32_t count);

// The hue wheel at saturation and value (percent, clamped to 0..100); the sector never passes
// 5, so a hue that rounds up to 360 stays on the wheel.
std::array<uint16_t, 3> fractalHueWheel(float hue, double saturation, double value);

}  // namespace JQ
