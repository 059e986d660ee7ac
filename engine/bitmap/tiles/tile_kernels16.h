#pragma once
// Sample kernels of the 16-bit tile arithmetic, in the plain forms' arithmetic (whole tiles of
// 4096 samples, the mixes any multiple of 8 samples). The plain set is the reference; the vector
// set gives bit-identical results and is chosen when available. The integer-SSE forms, whose
// arithmetic differs, are the row kernels (row_kernels.h).

#include <cstdint>

namespace JQ {

struct TileKernels16 {
    // Each sample becomes mulCoverage(v, level): 0 stays, 0xFFFF becomes level.
    void (*scalePairs)(uint16_t* t, uint16_t level);
    // t = t * o with the aligned-pair shortcuts of the tile multiply.
    void (*multiplyPairs)(uint16_t* t, const uint16_t* o);
    // The layer mix of five blocks into out (out may be a).
    void (*compositeRows)(uint16_t* out, const uint16_t* a, const uint16_t* b, const uint16_t* c,
                          const uint16_t* w1, const uint16_t* w2);
    // t = lerp16(t, s, m) per sample over count samples (a multiple of 8); a null source
    // stands for v everywhere.
    void (*lerpMasked)(uint16_t* t, const uint16_t* s, uint16_t v, const uint16_t* m,
                       int32_t count);
    // t = lerp16(t, s, w) for one weight over count samples (a multiple of 8); a null source
    // stands for v everywhere.
    void (*lerpLevel)(uint16_t* t, const uint16_t* s, uint16_t v, uint16_t w, int32_t count);
    const char* name;
};

const TileKernels16& plainTileKernels16();
// Null when this build has no vector form.
const TileKernels16* vectorTileKernels16();
// The set the tile operations use.
const TileKernels16& tileKernels16();

}  // namespace JQ
