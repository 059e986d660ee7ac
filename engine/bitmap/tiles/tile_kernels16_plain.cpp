// Reference forms of the 16-bit tile kernels.

#include "engine/bitmap/tiles/pix_blk.h"
#include "engine/bitmap/tiles/tile_arith.h"
#include "engine/bitmap/tiles/tile_kernels16.h"

namespace JQ {

namespace {

// A full pair takes level directly instead of going through the product; a pair such as {0xFFFF,
// 0} is multiplied sample by sample.
void scalePairsPlain(uint16_t* t, uint16_t level) {
    for (int k = 0; k < kTileSamples; k += 2) {
        uint16_t* p = t + k;
        if (pairZero(p)) continue;
        if (pairFull(p)) {
            p[0] = p[1] = level;
        } else {
            p[0] = mulCoverage(p[0], level);
            p[1] = mulCoverage(p[1], level);
        }
    }
}

void multiplyPairsPlain(uint16_t* t, const uint16_t* o) {
    for (int k = 0; k < kTileSamples; k += 2) {
        uint16_t* p = t + k;
        const uint16_t* q = o + k;
        // Tested first, so a zero pair in o clears t even where t is full.
        if (pairZero(q)) {
            p[0] = p[1] = 0;
        } else if (pairFull(q) || pairZero(p)) {
            continue;
        } else if (pairFull(p)) {
            p[0] = q[0];
            p[1] = q[1];
        } else {
            p[0] = mulCoverage(q[0], p[0]);
            p[1] = mulCoverage(q[1], p[1]);
        }
    }
}

void compositeRowsPlain(uint16_t* out, const uint16_t* a, const uint16_t* b, const uint16_t* c,
                        const uint16_t* w1, const uint16_t* w2) {
    // The SSE2 set calls the same compositePair for groups its pair rules do not cover, so a
    // change there affects both sets.
    for (int k = 0; k < kTileSamples; k += 2) compositePair(out, a, b, c, w1, w2, k);
}

// Handles every sample up to count, whereas the SSE2 form stops at the last whole group of eight:
// a count of 12 would give 12 here and 8 there.
void lerpMaskedPlain(uint16_t* t, const uint16_t* s, uint16_t v, const uint16_t* m, int32_t count) {
    if (s) {
        for (int32_t i = 0; i < count; ++i) t[i] = lerp16(t[i], s[i], m[i]);
    } else {
        for (int32_t i = 0; i < count; ++i) t[i] = lerp16(t[i], v, m[i]);
    }
}

void lerpLevelPlain(uint16_t* t, const uint16_t* s, uint16_t v, uint16_t w, int32_t count) {
    if (s) {
        for (int32_t i = 0; i < count; ++i) t[i] = lerp16(t[i], s[i], w);
    } else {
        for (int32_t i = 0; i < count; ++i) t[i] = lerp16(t[i], v, w);
    }
}

// Filled by position, so the order must follow the fields of TileKernels16.
const TileKernels16 kPlain{scalePairsPlain, multiplyPairsPlain, compositeRowsPlain,
                           lerpMaskedPlain, lerpLevelPlain,     "plain"};

}  // namespace

const TileKernels16& plainTileKernels16() {
    return kPlain;
}

const TileKernels16& tileKernels16() {
    // Chosen on the first call and kept from then on.
    static const TileKernels16& chosen =
        vectorTileKernels16() ? *vectorTileKernels16() : plainTileKernels16();
    return chosen;
}

}  // namespace JQ
