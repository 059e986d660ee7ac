#pragma once
// Conversion of one colour between RGB and CMYK. The colour-matching grids install the real
// converters at start-up; until then a plain complement rule stands in, so colour values can be
// built and tested without tables.

#include <cstdint>

namespace JQ {

using CmykToRgbFn = void (*)(uint16_t c, uint16_t m, uint16_t y, uint16_t k, uint16_t& r,
                             uint16_t& g, uint16_t& b);
using RgbToCmykFn = void (*)(uint16_t r, uint16_t g, uint16_t b, uint16_t& c, uint16_t& m,
                             uint16_t& y, uint16_t& k);

void cmykToRgb16(uint16_t c, uint16_t m, uint16_t y, uint16_t k, uint16_t& r, uint16_t& g,
                 uint16_t& b);
void rgbToCmyk16(uint16_t r, uint16_t g, uint16_t b, uint16_t& c, uint16_t& m, uint16_t& y,
                 uint16_t& k);

// Installs the converters (null restores the stand-in for that direction).
void setColorConverters(CmykToRgbFn toRgb, RgbToCmykFn toCmyk);
// Whether both directions use installed converters rather than the stand-ins.
bool colorConvertersInstalled();

// The stand-in rules: r = (65535 - c) (65535 - k) / 65535 on the 65535 scale; k = 65535 - max,
// c = (max - r) * 65535 / max.
void plainCmykToRgb16(uint16_t c, uint16_t m, uint16_t y, uint16_t k, uint16_t& r, uint16_t& g,
                      uint16_t& b);
void plainRgbToCmyk16(uint16_t r, uint16_t g, uint16_t b, uint16_t& c, uint16_t& m, uint16_t& y,
                      uint16_t& k);

// Grey level of an RGB colour: (76 r + 151 g + 29 b) / 256.
inline uint16_t greyOfRgb(uint16_t r, uint16_t g, uint16_t b) {
    return static_cast<uint16_t>((76u * r + 151u * g + 29u * b) >> 8);
}

}  // namespace JQ
