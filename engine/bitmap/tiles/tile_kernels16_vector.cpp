// SSE2 forms of the 16-bit tile kernels, eight samples a step. Each gives exactly the samples
// of the plain form (a randomised differential test holds them to it).

#include "engine/bitmap/tiles/tile_kernels16.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include "engine/bitmap/tiles/pix_blk.h"
#include "engine/bitmap/tiles/tile_arith.h"

namespace JQ {

namespace {

inline __m128i load(const uint16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store(uint16_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

inline __m128i select(__m128i mask, __m128i a, __m128i b) {  // mask ? a : b
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// g + (g >> 15) with g the high half of the unsigned product.
inline __m128i mulLanes16(__m128i a, __m128i b) {
    const __m128i g = _mm_mulhi_epu16(a, b);
    return _mm_add_epi16(g, _mm_srli_epi16(g, 15));
}

// Lanes of aligned pairs whose two samples are both 0xFFFF.
inline __m128i pairFull(__m128i v) {
    return _mm_cmpeq_epi32(v, _mm_set1_epi32(-1));
}

// Lanes whose sample is 0xFFFF: a full factor keeps the other exactly, sample by sample.
inline __m128i sampleFull(__m128i v) {
    return _mm_cmpeq_epi16(v, _mm_set1_epi16(-1));
}

// lerp16(t, s, m) for all m: (t * (65536 - w) + s * w) >> 16 with w = m + (m >> 15), which
// equals t + floor((s - t) * w / 65536); m = 0 gives t and m = 0xFFFF gives s.
inline __m128i lerp16(__m128i t, __m128i s, __m128i m) {
    const __m128i w = _mm_add_epi16(m, _mm_srli_epi16(m, 15));
    const __m128i u = _mm_sub_epi16(_mm_setzero_si128(), w);
    const __m128i lo1 = _mm_mullo_epi16(t, u);
    const __m128i hi1 = _mm_mulhi_epu16(t, u);
    const __m128i lo2 = _mm_mullo_epi16(s, w);
    const __m128i hi2 = _mm_mulhi_epu16(s, w);
    const __m128i lo = _mm_add_epi16(lo1, lo2);
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i carry = _mm_cmpgt_epi16(_mm_xor_si128(lo1, bias), _mm_xor_si128(lo, bias));
    __m128i r = _mm_sub_epi16(_mm_add_epi16(hi1, hi2), carry);
    r = select(_mm_cmpeq_epi16(m, _mm_setzero_si128()), t, r);
    return select(_mm_cmpeq_epi16(m, _mm_set1_epi16(-1)), s, r);
}

void scalePairsSse2(uint16_t* t, uint16_t level) {
    if (level == 0xFFFF) return;  // a full level keeps every sample
    const __m128i l = _mm_set1_epi16(static_cast<short>(level));
    for (int i = 0; i < kTileSamples; i += 8) {
        const __m128i v = load(t + i);
        store(t + i, select(sampleFull(v), l, mulLanes16(v, l)));
    }
}

void multiplyPairsSse2(uint16_t* t, const uint16_t* o) {
    for (int i = 0; i < kTileSamples; i += 8) {
        const __m128i tv = load(t + i);
        const __m128i ov = load(o + i);
        // Other full keeps this; this full takes other; zeros fall out of the product.
        const __m128i r = select(sampleFull(tv), ov, mulLanes16(ov, tv));
        store(t + i, select(sampleFull(ov), tv, r));
    }
}

void lerpMaskedSse2(uint16_t* t, const uint16_t* s, uint16_t v, const uint16_t* m, int32_t count) {
    const __m128i sv = _mm_set1_epi16(static_cast<short>(v));
    for (int32_t i = 0; i + 8 <= count; i += 8)
        store(t + i, lerp16(load(t + i), s ? load(s + i) : sv, load(m + i)));
}

void lerpLevelSse2(uint16_t* t, const uint16_t* s, uint16_t v, uint16_t w, int32_t count) {
    const __m128i sv = _mm_set1_epi16(static_cast<short>(v));
    const __m128i wv = _mm_set1_epi16(static_cast<short>(w));
    for (int32_t i = 0; i + 8 <= count; i += 8)
        store(t + i, lerp16(load(t + i), s ? load(s + i) : sv, wv));
}

// Pairs (32-bit lanes) with at least one zero sample.
__m128i pairAnyZero(__m128i v) {
    const __m128i z = _mm_cmpeq_epi16(v, _mm_setzero_si128());
    return _mm_or_si128(z, _mm_or_si128(_mm_slli_epi32(z, 16), _mm_srli_epi32(z, 16)));
}

// Groups of four pairs that all fall to a pair rule (equal weights, a zero or a full weight
// pair) are mixed eight samples at once; any other group takes the plain pair code.
void compositeRowsSse2(uint16_t* out, const uint16_t* a, const uint16_t* b, const uint16_t* c,
                       const uint16_t* w1, const uint16_t* w2) {
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < kTileSamples; i += 8) {
        const __m128i p1 = load(w1 + i);
        const __m128i p2 = load(w2 + i);
        const __m128i eq = _mm_cmpeq_epi32(p1, p2);
        // A zero pair takes a side only when the other pair has no zero sample (a zero there
        // makes that sample's weights equal).
        const __m128i z1 = _mm_andnot_si128(pairAnyZero(p2), _mm_cmpeq_epi32(p1, zero));
        const __m128i z2 = _mm_andnot_si128(pairAnyZero(p1), _mm_cmpeq_epi32(p2, zero));
        const __m128i f1 = pairFull(p1);
        const __m128i f2 = pairFull(p2);
        const __m128i handled =
            _mm_or_si128(_mm_or_si128(eq, z1), _mm_or_si128(_mm_or_si128(z2, f1), f2));
        if (_mm_movemask_epi8(handled) != 0xFFFF) {
            for (int k = i; k < i + 8; k += 2) compositePair(out, a, b, c, w1, w2, k);
            continue;
        }
        const __m128i av = load(a + i), bv = load(b + i), cv = load(c + i);
        // Lowest rule first; each later select takes precedence.
        __m128i r = lerp16(av, cv, p2);
        r = select(f2, lerp16(bv, cv, p1), r);
        r = select(z2, av, r);
        r = select(z1, bv, r);
        r = select(eq, cv, r);
        store(out + i, r);
    }
}

}  // namespace

const TileKernels16* vectorTileKernels16() {
    // Groups of the layer mix that need a division per sample take the plain pair code.
    static const TileKernels16 kernels{scalePairsSse2, multiplyPairsSse2, compositeRowsSse2,
                                       lerpMaskedSse2, lerpLevelSse2,     "sse2"};
    return &kernels;
}

}  // namespace JQ

#else

namespace JQ {

const TileKernels16* vectorTileKernels16() {
    return nullptr;
}

}  // namespace JQ

#endif
