#pragma once
// Sample arithmetic on the 65535 scale shared by the tile kernels.

#include <cstdint>

#include "engine/bitmap/runtime/jq_global.h"

namespace JQ {

// (a * b) >> 16 from the unsigned 32-bit product, then t + (t >> 15).
inline uint16_t mul16(uint32_t a, uint32_t b) {
    const uint32_t g = (a * b) >> 16;
    return static_cast<uint16_t>(g + (g >> 15));
}

// The product of coverages: a full factor keeps the other exactly (mul16 alone gives one less
// for factors up to 0x8000), so a sample's result never depends on its pair neighbour.
inline uint16_t mulCoverage(uint32_t a, uint32_t b) {
    if (a == 0xFFFF) return static_cast<uint16_t>(b);
    if (b == 0xFFFF) return static_cast<uint16_t>(a);
    return mul16(a, b);
}

// a / b on the 65535 scale: 0xFFFF when a >= b; the reciprocal table from 0x8000 up.
inline uint16_t ratio16(uint32_t a, uint32_t b) {
    if (a >= b) return 0xFFFF;
    if (b >= 0x8000)
        return static_cast<uint16_t>(a + ((a * jqGlobal.reciprocalTable[b - 0x8000]) >> 16));
    return static_cast<uint16_t>(a * 65535u / b);
}

// d moved toward s by weight w: d + (((s - d) * (w + (w >> 15))) >> 16), arithmetic shift.
inline uint16_t lerp16(uint32_t d, uint32_t s, uint32_t w) {
    const int64_t diff = static_cast<int64_t>(s) - static_cast<int64_t>(d);
    const int64_t weight = static_cast<int64_t>(w + (w >> 15));
    return static_cast<uint16_t>(static_cast<int64_t>(d) + ((diff * weight) >> 16));
}

inline uint16_t screen16(uint32_t a, uint32_t b) {
    return static_cast<uint16_t>(0xFFFF - mulCoverage(0xFFFF - a, 0xFFFF - b));
}

// One sample of the layer mix: a1 weighs a, a2 weighs b, c is the blended colour.
inline uint16_t compositeSample(uint16_t a, uint16_t b, uint16_t c, uint16_t w1, uint16_t w2) {
    if (w1 == w2) return c;
    if (w1 == 0) return b;
    if (w2 == 0) return a;
    if (w1 < w2) return lerp16(b, c, ratio16(w1, w2));
    return lerp16(a, c, ratio16(w2, w1));
}

// Aligned-pair tests: samples 2k and 2k + 1 both 0, or both 0xFFFF.
inline bool pairZero(const uint16_t* p) {
    return (p[0] | p[1]) == 0;
}
inline bool pairFull(const uint16_t* p) {
    return (p[0] & p[1]) == 0xFFFF;
}

// One aligned pair (k, k + 1) of the layer mix; the pair tests come before the sample rule.
inline void compositePair(uint16_t* out, const uint16_t* a, const uint16_t* b, const uint16_t* c,
                          const uint16_t* w1, const uint16_t* w2, int k) {
    const uint16_t a0 = a[k], a1 = a[k + 1], b0 = b[k], b1 = b[k + 1], c0 = c[k], c1 = c[k + 1];
    const uint16_t* p1 = w1 + k;
    const uint16_t* p2 = w2 + k;
    uint16_t r0, r1;
    if (p1[0] == p2[0] && p1[1] == p2[1]) {
        r0 = c0;
        r1 = c1;
    } else if (pairZero(p1) && p2[0] && p2[1]) {
        // A zero in the other weight too would be an equal pair sample: the blend, not b.
        r0 = b0;
        r1 = b1;
    } else if (pairZero(p2) && p1[0] && p1[1]) {
        r0 = a0;
        r1 = a1;
    } else if (pairFull(p2)) {
        r0 = lerp16(b0, c0, p1[0]);
        r1 = lerp16(b1, c1, p1[1]);
    } else if (pairFull(p1)) {
        r0 = lerp16(a0, c0, p2[0]);
        r1 = lerp16(a1, c1, p2[1]);
    } else {
        r0 = compositeSample(a0, b0, c0, p1[0], p2[0]);
        r1 = compositeSample(a1, b1, c1, p1[1], p2[1]);
    }
    out[k] = r0;
    out[k + 1] = r1;
}

}  // namespace JQ
