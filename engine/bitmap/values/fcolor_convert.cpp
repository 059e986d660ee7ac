/*
 * Converts one colour between RGB and CMYK through two function pointers, one for each direction.
 * They start at the plain complement rules until setColorConverters replaces them; colours
 * converted earlier are not recomputed.
 */
#include "engine/bitmap/values/fcolor_convert.h"

#include <algorithm>

#include "engine/bitmap/tiles/tile_arith.h"

namespace JQ {

namespace {

// Neither pointer is ever null, because setColorConverters puts the plain rule back for a null
// argument; the calls through them rely on that.
CmykToRgbFn g_toRgb = &plainCmykToRgb16;
RgbToCmykFn g_toCmyk = &plainRgbToCmyk16;

}  // namespace

void plainCmykToRgb16(uint16_t c, uint16_t m, uint16_t y, uint16_t k, uint16_t& r, uint16_t& g,
                      uint16_t& b) {
    const uint32_t paper = 0xFFFFu - k;
    r = mul16(0xFFFFu - c, paper);
    g = mul16(0xFFFFu - m, paper);
    b = mul16(0xFFFFu - y, paper);
}

void plainRgbToCmyk16(uint16_t r, uint16_t g, uint16_t b, uint16_t& c, uint16_t& m, uint16_t& y,
                      uint16_t& k) {
    const uint32_t mx = std::max({r, g, b});
    k = static_cast<uint16_t>(0xFFFFu - mx);
    // With no largest channel to divide by, black becomes black ink alone.
    if (mx == 0) {
        c = m = y = 0;
        return;
    }
    // The product is at most 65535 * 65535, which fits 32 unsigned bits. Dark red (32896, 0, 0)
    // gives k = 32639, c = 0, m = y = 65535.
    c = static_cast<uint16_t>((mx - r) * 0xFFFFu / mx);
    m = static_cast<uint16_t>((mx - g) * 0xFFFFu / mx);
    y = static_cast<uint16_t>((mx - b) * 0xFFFFu / mx);
}

void cmykToRgb16(uint16_t c, uint16_t m, uint16_t y, uint16_t k, uint16_t& r, uint16_t& g,
                 uint16_t& b) {
    g_toRgb(c, m, y, k, r, g, b);
}

void rgbToCmyk16(uint16_t r, uint16_t g, uint16_t b, uint16_t& c, uint16_t& m, uint16_t& y,
                 uint16_t& k) {
    g_toCmyk(r, g, b, c, m, y, k);
}

void setColorConverters(CmykToRgbFn toRgb, RgbToCmykFn toCmyk) {
    g_toRgb = toRgb ? toRgb : &plainCmykToRgb16;
    g_toCmyk = toCmyk ? toCmyk : &plainRgbToCmyk16;
}

bool colorConvertersInstalled() {
    return g_toRgb != &plainCmykToRgb16 && g_toCmyk != &plainRgbToCmyk16;
}

}  // namespace JQ
