// SSE2 forms of the row kernels, bit-identical to the plain forms; built on x86-64. Tails that
// do not fill a vector go to the plain form.

#include "engine/bitmap/runtime/row_kernels.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include <bit>

namespace JQ {
// Named apart so the plain and SSE2 forms can share a unity batch.
namespace sse2_rows {

// Loads and stores are the unaligned kind, so rows may start at any sample; several kernels rely
// on this when they step on from an odd offset.
inline __m128i load(const uint16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store(uint16_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
inline __m128i ones() {
    return _mm_set1_epi16(-1);
}
// Flipping all bits of an unsigned 16-bit lane gives 65535 - v.
inline __m128i invert(__m128i v) {
    return _mm_xor_si128(v, ones());
}
// Works bit by bit, so each lane of mask has to be all ones or all zeros, as the compare
// instructions produce.
inline __m128i select(__m128i mask, __m128i a, __m128i b) {  // mask ? a : b
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// M(a, b): the high half of the product, plus 1 where a + b >= 65535, that is where
// 65535 - a <= b (the saturating difference is then 0).
inline __m128i mul(__m128i a, __m128i b) {
    const __m128i hi = _mm_mulhi_epu16(a, b);
    // SSE2 has no unsigned 16-bit comparison, hence the saturating subtraction tested against
    // zero. For a = 65535 and b = 0, invert(a) is 0, the difference is 0 and the lane becomes -1,
    // so the result is 0 + 1.
    const __m128i corr = _mm_cmpeq_epi16(_mm_subs_epu16(invert(a), b), _mm_setzero_si128());
    return _mm_sub_epi16(hi, corr);  // corr is -1 where the term applies
}
inline __m128i screen(__m128i a, __m128i b) {
    return invert(mul(invert(a), invert(b)));
}
inline __m128i mix(__m128i d, __m128i a, __m128i w) {
    return _mm_adds_epu16(mul(a, w), mul(d, invert(w)));
}
// The weight 38666 does not fit a signed short, but the cast keeps its bits and the unsigned high
// multiply reads them as 38666. Each product is floored separately, as in the plain form.
inline __m128i grey(__m128i r, __m128i g, __m128i b) {
    const __m128i rg =
        _mm_adds_epu16(_mm_mulhi_epu16(r, _mm_set1_epi16(19660)),
                       _mm_mulhi_epu16(g, _mm_set1_epi16(static_cast<short>(38666))));
    return _mm_adds_epu16(rg, _mm_mulhi_epu16(b, _mm_set1_epi16(7210)));
}

// The bit patterns must equal those in the plain form; a difference in either constant would break
// the bit-for-bit match.
constexpr float kC30 = std::bit_cast<float>(0x3F022B65u);  // nearest to 30/59
constexpr float kC11 = std::bit_cast<float>(0x3E3EEA4Fu);  // nearest to 11/59

// Four samples of the grey transfer in single precision; the conversion rounds like nearbyintf
// (current rounding mode, nearest-even by default).
inline __m128i transferHalf(__m128i y, __m128i c0, __m128i c2, __m128i greyDonor, __m128i* out1,
                            __m128i* out2) {
    // Inputs are 32-bit lanes holding 0 to 65535, which single precision represents exactly, as it
    // does their signed differences.
    const __m128 base = _mm_cvtepi32_ps(greyDonor);
    const __m128 d0 = _mm_cvtepi32_ps(_mm_sub_epi32(c0, y));
    const __m128 d2 = _mm_cvtepi32_ps(_mm_sub_epi32(c2, y));
    const __m128 lo = _mm_setzero_ps();
    const __m128 hi = _mm_set1_ps(65535.0f);
    // Clamping before the conversion keeps every result in the 0 to 65535 range that packUnsigned
    // needs.
    auto toInt = [&](__m128 v) { return _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(v, lo), hi)); };
    // Same grouping as channel 1 in the plain transferGrey: the channel 0 term is subtracted
    // first, then the channel 2 term.
    const __m128 ch1 = _mm_sub_ps(_mm_sub_ps(base, _mm_mul_ps(d0, _mm_set1_ps(kC30))),
                                  _mm_mul_ps(d2, _mm_set1_ps(kC11)));
    *out1 = toInt(ch1);
    *out2 = toInt(_mm_add_ps(base, d2));
    // Channel 0 is the return value; channels 1 and 2 go out through the pointers.
    return toInt(_mm_add_ps(base, d0));
}

// Packs two halves of 0 .. 65535 values into eight unsigned 16-bit samples.
inline __m128i packUnsigned(__m128i a, __m128i b) {
    // SSE2 can only pack 32-bit lanes with signed saturation, so values are shifted into the
    // signed range and the top bit is flipped back afterwards: 65535 becomes 32767 (0x7FFF), then
    // 0xFFFF; 0 becomes -32768 (0x8000), then 0.
    const __m128i bias = _mm_set1_epi32(32768);
    return _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(a, bias), _mm_sub_epi32(b, bias)),
                         _mm_set1_epi16(static_cast<short>(0x8000)));
}

// Returns the samples done: whole groups of eight; the caller finishes the rest.
int32_t transferGrey(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* c[3],
                     const uint16_t* g[3], int32_t samples) {
    const __m128i zero = _mm_setzero_si128();
    int32_t i = 0;
    for (; i + 8 <= samples; i += 8) {
        const __m128i cv[3] = {load(c[0] + i), load(c[1] + i), load(c[2] + i)};
        const __m128i y = grey(cv[0], cv[1], cv[2]);
        // Both greys are computed before the stores below, because the p rows are also either the
        // colour or the grey input.
        const __m128i gy = grey(load(g[0] + i), load(g[1] + i), load(g[2] + i));
        __m128i r0[2], r1[2], r2[2];
        for (int h = 0; h < 2; ++h) {
            // Interleaving with zero extends the low four samples (h = 0) or the high four (h = 1)
            // to 32 bits, leaving room for the signed differences in transferHalf.
            auto widen = [&](__m128i v) {
                return h == 0 ? _mm_unpacklo_epi16(v, zero) : _mm_unpackhi_epi16(v, zero);
            };
            r0[h] = transferHalf(widen(y), widen(cv[0]), widen(cv[2]), widen(gy), &r1[h], &r2[h]);
        }
        store(p0 + i, packUnsigned(r0[0], r0[1]));
        store(p1 + i, packUnsigned(r1[0], r1[1]));
        store(p2 + i, packUnsigned(r2[0], r2[1]));
    }
    return i;
}

void colorRows16(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0, const uint16_t* q1,
                 const uint16_t* q2, int32_t byteCount) {
    const int32_t samples = byteCount / 8 * 4;
    const uint16_t* colour[3] = {q0, q1, q2};
    const uint16_t* greyDonor[3] = {p0, p1, p2};
    const int32_t i = transferGrey(p0, p1, p2, colour, greyDonor, samples);
    // samples is a multiple of 4, so at most one group of four remains. For 24 bytes, 12 samples
    // are due: 8 are done here and the plain form gets 4, passed as 8 bytes with all rows moved on
    // by i.
    if (i < samples)
        plainKernels().colorRows16(p0 + i, p1 + i, p2 + i, q0 + i, q1 + i, q2 + i,
                                   (samples - i) * 2);
}

void luminosityRows16(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0,
                      const uint16_t* q1, const uint16_t* q2, int32_t byteCount) {
    const int32_t samples = byteCount / 8 * 4;
    const uint16_t* colour[3] = {p0, p1, p2};
    const uint16_t* greyDonor[3] = {q0, q1, q2};
    const int32_t i = transferGrey(p0, p1, p2, colour, greyDonor, samples);
    if (i < samples)
        plainKernels().luminosityRows16(p0 + i, p1 + i, p2 + i, q0 + i, q1 + i, q2 + i,
                                        (samples - i) * 2);
}

void scaleWords16(uint16_t* buffer, uint16_t level, int32_t byteCount) {
    const int32_t samples = byteCount / 2;
    const int32_t lead = samples % 8;
    if (samples <= 0) return;
    // The leftover samples are handled first rather than last, because the lead rule applies to
    // the start of the buffer. Given only lead samples, fewer than 8, the plain form applies that
    // rule to all of them, and what follows is a whole number of vectors.
    plainKernels().scaleWords16(buffer, level, lead * 2);
    const __m128i l = _mm_set1_epi16(static_cast<short>(level));
    for (int32_t i = lead; i < samples; i += 8) store(buffer + i, mul(load(buffer + i), l));
}

void mixRows16(uint16_t* d, const uint16_t* a, uint16_t weight, int32_t steps) {
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
    // Saturating addition in mix matches the plain addSat; since steps counts whole vectors, there
    // is no tail.
    for (int32_t s = 0; s < steps; ++s, d += 8, a += 8) store(d, mix(load(d), load(a), w));
}

void copyRowsMasked16(uint16_t* d, const uint16_t* a, const uint16_t* mask, int32_t steps) {
    for (int32_t s = 0; s < steps; ++s, d += 8, a += 8, mask += 8) {
        const __m128i m = load(mask);
        // The byte mask is 0xFFFF only when all eight lanes compared equal, so a single nonzero
        // mask sample sends the group on to the tests below.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(m, _mm_setzero_si128())) == 0xFFFF) continue;
        const __m128i src = load(a);
        // A full mask copies the source as it is; mix would turn its zeros into 1.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(m, ones())) == 0xFFFF) {
            store(d, src);
            continue;
        }
        store(d, mix(load(d), src, m));
    }
}

void weightedSum3Rows16(uint16_t* d, const uint16_t* r, const uint16_t* g, const uint16_t* b,
                        int32_t byteCount) {
    const int32_t samples = byteCount / 8 * 4;
    int32_t i = 0;
    for (; i + 8 <= samples; i += 8) store(d + i, grey(load(r + i), load(g + i), load(b + i)));
    if (i < samples)
        plainKernels().weightedSum3Rows16(d + i, r + i, g + i, b + i, (samples - i) * 2);
}

void multiplyRows16(uint16_t* d, const uint16_t* a, const uint16_t* b, int32_t byteCount) {
    // Rounded down to whole vectors, so the loop needs no plain tail and the bytes past the last
    // full 16 stay untouched, exactly as in the plain form.
    const int32_t samples = byteCount / 16 * 8;
    for (int32_t i = 0; i < samples; i += 8) store(d + i, mul(load(a + i), load(b + i)));
}

void multiplyInverseRows16(uint16_t* d, const uint16_t* a, const uint16_t* b, int32_t byteCount) {
    const int32_t samples = byteCount / 16 * 8;
    // Inverting b in the register gives the 65535 - b of the plain form without changing the
    // source row.
    for (int32_t i = 0; i < samples; i += 8) store(d + i, mul(load(a + i), invert(load(b + i))));
}

void screenRows16(uint16_t* d, const uint16_t* a, const uint16_t* b, int32_t byteCount) {
    const int32_t samples = byteCount / 16 * 8;
    for (int32_t i = 0; i < samples; i += 8) store(d + i, screen(load(a + i), load(b + i)));
}

void addCappedRows16(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0,
                     const uint16_t* q1, const uint16_t* q2, int32_t byteCount) {
    const int32_t samples = byteCount / 8 * 4;
    int32_t i = 0;
    uint16_t* p[3] = {p0, p1, p2};
    const uint16_t* q[3] = {q0, q1, q2};
    for (; i + 8 <= samples; i += 8) {
        // Halved samples fit 15 bits, so the signed min and max are exact.
        __m128i x[3];
        // All three P channels are loaded before the first store, since m needs their original
        // values.
        for (int k = 0; k < 3; ++k) x[k] = _mm_srli_epi16(load(p[k] + i), 1);
        const __m128i m = _mm_max_epi16(_mm_max_epi16(x[0], x[1]), x[2]);
        for (int k = 0; k < 3; ++k) {
            const __m128i y = _mm_min_epi16(_mm_srli_epi16(load(q[k] + i), 1), m);
            // Both terms are at most 32767, so the sum is at most 65534 and the ordinary addition
            // cannot wrap.
            const __m128i s = _mm_add_epi16(x[k], y);
            // Doubling saturates at 65535; the OR that follows sets the lowest bit for results
            // from 32768 up, so 40000 becomes 40001 and 65534 becomes 65535.
            const __m128i t = _mm_adds_epu16(s, s);
            store(p[k] + i, _mm_or_si128(t, _mm_srli_epi16(t, 15)));
        }
    }
    if (i < samples)
        plainKernels().addCappedRows16(p0 + i, p1 + i, p2 + i, q0 + i, q1 + i, q2 + i,
                                       (samples - i) * 2);
}

void softLightRows16(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0,
                     const uint16_t* q1, const uint16_t* q2, int32_t byteCount) {
    const int32_t samples = byteCount / 8 * 4;
    int32_t i = 0;
    uint16_t* p[3] = {p0, p1, p2};
    for (; i + 8 <= samples; i += 8) {
        // Q is loaded once for the group, and its grey and the inverse are shared by the three
        // channels, so writing P cannot alter the weights midway.
        const __m128i qv[3] = {load(q0 + i), load(q1 + i), load(q2 + i)};
        const __m128i y = grey(qv[0], qv[1], qv[2]);
        const __m128i notY = invert(y);
        for (int k = 0; k < 3; ++k) {
            const __m128i pk = load(p[k] + i);
            store(p[k] + i, _mm_adds_epu16(mul(mul(qv[k], pk), notY), mul(screen(qv[k], pk), y)));
        }
    }
    if (i < samples)
        plainKernels().softLightRows16(p0 + i, p1 + i, p2 + i, q0 + i, q1 + i, q2 + i,
                                       (samples - i) * 2);
}

// Two groups of four samples a step: the coverage ratio of every sample in single precision,
// then the group rules (M1 all 0: Q; M1 paired and M2 all 0: P; both paired and equal: S) chosen
// per group over the mixed result.
void ratioBlendRows16(uint16_t* d, const uint16_t* p, const uint16_t* q, const uint16_t* s,
                      const uint16_t* m1, const uint16_t* m2, int32_t byteCount) {
    const int32_t samples = byteCount / 8 * 4;
    const __m128i zero = _mm_setzero_si128();
    const __m128 one = _mm_set1_ps(1.0f), full = _mm_set1_ps(65535.0f);
    int32_t i = 0;
    for (; i + 8 <= samples; i += 8) {
        // All five inputs are in registers before the store at the end of the step, so d may be
        // the same row as one of them.
        const __m128i a = load(m1 + i), b = load(m2 + i);
        const __m128i pv = load(p + i), qv = load(q + i), sv = load(s + i);
        const __m128i ha = _mm_srli_epi16(a, 1), hb = _mm_srli_epi16(b, 1);
        __m128i ratio[2];
        for (int h = 0; h < 2; ++h) {
            auto widen = [&](__m128i v) {
                return _mm_cvtepi32_ps(h == 0 ? _mm_unpacklo_epi16(v, zero)
                                              : _mm_unpackhi_epi16(v, zero));
            };
            const __m128 x1 = widen(ha), x2 = widen(hb);
            // The division comes before the scaling by 65535, as in the plain form, and the bound
            // of 1 keeps two zero coverages from giving 0 / 0.
            const __m128 r = _mm_mul_ps(
                _mm_div_ps(_mm_min_ps(x1, x2), _mm_max_ps(_mm_max_ps(x1, x2), one)), full);
            ratio[h] = _mm_cvtps_epi32(r);
        }
        const __m128i r = packUnsigned(ratio[0], ratio[1]);
        // Halved coverages fit 15 bits, so the signed comparison is exact.
        const __m128i other = select(_mm_cmpgt_epi16(hb, ha), qv, pv);
        __m128i out = _mm_adds_epu16(mul(sv, r), mul(other, invert(r)));
        // These masks hold two bits per sample, so the low 8 bits describe the first group of four
        // and the high 8 bits the second.
        const int zeroA = _mm_movemask_epi8(_mm_cmpeq_epi16(a, zero));
        const int zeroB = _mm_movemask_epi8(_mm_cmpeq_epi16(b, zero));
        // The shuffle swaps the two 32-bit halves inside each group. A half equals its partner
        // when samples 0 and 2 agree and samples 1 and 3 agree, which is the plain form's paired
        // test.
        const int pairedA =
            _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_shuffle_epi32(a, _MM_SHUFFLE(2, 3, 0, 1))));
        const int pairedB =
            _mm_movemask_epi8(_mm_cmpeq_epi32(b, _mm_shuffle_epi32(b, _MM_SHUFFLE(2, 3, 0, 1))));
        const int equal = _mm_movemask_epi8(_mm_cmpeq_epi16(a, b));
        for (int g = 0; g < 2; ++g) {
            const int bits = 0xFF << (8 * g);
            const auto all = [bits](int m) { return (m & bits) == bits; };
            const __m128i* whole = nullptr;
            // The tests keep the plain form's order, so a group with both masks zero takes q.
            if (all(zeroA))
                whole = &qv;
            else if (all(pairedA) && all(zeroB))
                whole = &pv;
            else if (all(pairedA) && all(pairedB) && all(equal))
                whole = &sv;
            if (!whole) continue;
            // _mm_set_epi64x takes the high half first, so group 0 selects the low 64 bits and
            // group 1 the high 64 bits; the other group in out is kept.
            const __m128i lanes = g == 0 ? _mm_set_epi64x(0, -1) : _mm_set_epi64x(-1, 0);
            out = select(lanes, *whole, out);
        }
        store(d + i, out);
    }
    if (i < samples)
        plainKernels().ratioBlendRows16(d + i, p + i, q + i, s + i, m1 + i, m2 + i,
                                        (samples - i) * 2);
}

int32_t widenBytesTo16(uint16_t* destination, const uint8_t* source, int32_t count) {
    if (count <= 0) return 0;
    int32_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        // Interleaving the vector with itself puts each byte in both halves of a 16-bit lane,
        // which equals b * 257.
        store(destination + i, _mm_unpacklo_epi8(v, v));
        store(destination + i + 8, _mm_unpackhi_epi8(v, v));
    }
    // Finishes the last 0 to 15 bytes. The plain form's own return value covers only that tail, so
    // it is dropped and the result is computed from the full count.
    plainKernels().widenBytesTo16(destination + i, source + i, count - i);
    return count / 32;
}

}  // namespace sse2_rows

const RowKernels& fastKernels() {
    // Chosen once. The tile and word copies stay memcpy, already as fast as the machine allows.
    static const RowKernels kFast = [] {
        // Starting from a copy of the plain table keeps every entry callable: a kernel not
        // replaced below simply stays in its plain form.
        RowKernels k = plainKernels();
        k.scaleWords16 = sse2_rows::scaleWords16;
        k.mixRows16 = sse2_rows::mixRows16;
        k.copyRowsMasked16 = sse2_rows::copyRowsMasked16;
        k.ratioBlendRows16 = sse2_rows::ratioBlendRows16;
        k.weightedSum3Rows16 = sse2_rows::weightedSum3Rows16;
        k.multiplyRows16 = sse2_rows::multiplyRows16;
        k.multiplyInverseRows16 = sse2_rows::multiplyInverseRows16;
        k.screenRows16 = sse2_rows::screenRows16;
        k.addCappedRows16 = sse2_rows::addCappedRows16;
        k.softLightRows16 = sse2_rows::softLightRows16;
        k.colorRows16 = sse2_rows::colorRows16;
        k.luminosityRows16 = sse2_rows::luminosityRows16;
        k.widenBytesTo16 = sse2_rows::widenBytesTo16;
        return k;
    }();
    return kFast;
}

}  // namespace JQ

#else

namespace JQ {

// Without SSE2 both accessors return the same table, so callers need no check of their own.
const RowKernels& fastKernels() {
    return plainKernels();
}

}  // namespace JQ

#endif
