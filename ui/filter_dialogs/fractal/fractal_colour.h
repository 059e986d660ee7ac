#pragma once
// The fractal tool's colour of a point: from its iteration count, its place in the square and
// the colouring fields, ten ways (hue wheels, the two drawing colours, rings). A pure function,
// shared by the dialog's preview (high bytes) and the final picture (16 bits).

#include <array>
#include <cstdint>

#include "tools/params/fractal/fractal_render.h"

struct FractalColouring {
    int32_t coloring = 0;    // 0..9, "ﾀｲﾌﾟ1" .. "ﾀｲﾌﾟ10"
    int32_t colorStep = 50;  // 1..99
    int32_t maxIterations = 100;
    JQ::FractalColors colours;  // color1, color2 and color1's hue
};

// Red, green and blue at 16 bits for the block at (x, y) of a side x side square; black for
// count 0. A coloring outside 0..9 is taken as 0.
std::array<uint16_t, 3> fractalColorOfPoint(const FractalColouring& c, int32_t side, int32_t x,
                                            int32_t y, int32_t count);

// The hue wheel at saturation and value (percent, clamped to 0..100); the sector never passes
// 5, so a hue that rounds up to 360 stays on the wheel.
std::array<uint16_t, 3> fractalHueWheel(float hue, double saturation, double value);
