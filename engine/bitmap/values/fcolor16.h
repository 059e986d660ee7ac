#pragma once
// One colour of 16-bit channels: RGBA (FColor16) and CMYK with alpha (FCmyk16). An 8-bit value v
// is held as v * 257; alpha 0xFFFF is opaque.

#include <cstdint>

namespace JQ {

struct FColor16 {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    uint16_t alpha = 0xFFFF;

    FColor16() = default;
    FColor16(uint16_t r, uint16_t g, uint16_t b, uint16_t a)
        : red(r), green(g), blue(b), alpha(a) {}
    // Grey: red = green = blue = v, opaque.
    explicit FColor16(uint16_t v) : red(v), green(v), blue(v), alpha(0xFFFF) {}

    friend bool operator==(const FColor16&, const FColor16&) = default;
};

struct FCmyk16 {
    uint16_t cyan = 0;
    uint16_t magenta = 0;
    uint16_t yellow = 0;
    uint16_t black = 0;
    uint16_t alpha = 0xFFFF;

    FCmyk16() = default;
    FCmyk16(uint16_t c, uint16_t m, uint16_t y, uint16_t k, uint16_t a)
        : cyan(c), magenta(m), yellow(y), black(k), alpha(a) {}
    // Every ink v, opaque.
    explicit FCmyk16(uint16_t v) : cyan(v), magenta(v), yellow(v), black(v), alpha(0xFFFF) {}

    friend bool operator==(const FCmyk16&, const FCmyk16&) = default;
};

}  // namespace JQ
