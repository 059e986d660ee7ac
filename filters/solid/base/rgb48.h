#pragma once
// A colour of three 16-bit words, the shaded result of one pixel of the 3D effect engines.

#include <cstdint>

struct RGB48 {
    uint16_t r = 0;
    uint16_t g = 0;
    uint16_t b = 0;

    constexpr RGB48() = default;
    constexpr RGB48(uint16_t red, uint16_t green, uint16_t blue) : r(red), g(green), b(blue) {}
};
