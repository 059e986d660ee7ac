// The reference forms of the row kernels, sample by sample.

#include "engine/bitmap/runtime/row_kernels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace JQ {
// Named apart so the plain and SSE2 forms can share a unity batch.
namespace plain_rows {

// The largest product, 65535 * 65535, still fits 32 bits. The added 1 makes full scale neutral for
// nonzero samples: mul(65535, 65535) is 65534 + 1. It also makes mul(0, 65535) equal 1, which is
// why some kernels below copy whole samples instead of mixing at full weight.
inline uint16_t mul(uint32_t a, uint32_t b) {
    return static_cast<uint16_t>(((a * b) >> 16) + (a + b >= 65535 ? 1 : 0));
}
inline uint16_t screen(uint32_t a, uint32_t b) {
    return static_cast<uint16_t>(65535 - mul(65535 - a, 65535 - b));
}
inline uint16_t addSat(uint32_t a, uint32_t b) {
    return static_cast<uint16_t>(std::min<uint32_t>(a + b, 65535));
}
// The three weights add up to 65536, but each product is floored by itself, so white (65535 in all
// channels) gives 19659 + 38665 + 7209 = 65533.
inline uint16_t grey(uint32_t r, uint32_t g, uint32_t b) {
    return addSat(addSat((r * 19660) >> 16, (g * 38666) >> 16), (b * 7210) >> 16);
}
inline uint16_t mix(uint32_t d, uint32_t a, uint32_t w) {
    return addSat(mul(a, w), mul(d, 65535 - w));
}
// Rounds to nearest with ties to even, the SIMD conversion's rule.
inline uint16_t roundSample(float v) {
    // The value must already lie in 0 to 65535, as the cast is undefined for floats outside the
    // range; both users see to that before calling.
    return static_cast<uint16_t>(std::nearbyintf(v));
}

// These ratios follow from grey weights of about 0.30, 0.59 and 0.11: to cancel a change d0 in
// channel 0 and d2 in channel 2, channel 1 must move by -(30 * d0 + 11 * d2) / 59.
constexpr float kC30 = std::bit_cast<float>(0x3F022B65u);  // nearest to 30/59
constexpr float kC11 = std::bit_cast<float>(0x3E3EEA4Fu);  // nearest to 11/59

// Channels 0 and 2 of the colour donor keep their distance to its grey around the other's grey;
// channel 1 is chosen so that the grey of the result stays.
void transferGrey(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* c[3],
                  const uint16_t* g[3], int32_t samples) {
    // The output rows are also one of the two inputs, so everything for sample i is read before
    // anything is written. Example: colour (40000, 20000, 10000) has grey 24898, so d0 = 15102 and
    // d2 = -14898; around a base of 30000 the result is (45102, 25099, 15102).
    for (int32_t i = 0; i < samples; ++i) {
        const int32_t y = grey(c[0][i], c[1][i], c[2][i]);
        const int32_t d0 = c[0][i] - y;
        const int32_t d2 = c[2][i] - y;
        const float base = static_cast<float>(grey(g[0][i], g[1][i], g[2][i]));
        const float fd0 = static_cast<float>(d0);
        const float fd2 = static_cast<float>(d2);
        float ch[3];
        ch[0] = base + fd0;
        ch[2] = base + fd2;
        // The order of these float operations matters: the vector form repeats it step for step,
        // and regrouping could change the last bit of the result.
        ch[1] = base - fd0 * kC30 - fd2 * kC11;
        uint16_t out[3];
        // Clamping comes before rounding so the cast stays in range; where it takes effect, the
        // result no longer has exactly the wanted grey.
        for (int k = 0; k < 3; ++k) out[k] = roundSample(std::clamp(ch[k], 0.0f, 65535.0f));
        p0[i] = out[0];
        p1[i] = out[1];
        p2[i] = out[2];
    }
}

void copyTile16SSE(void* destination, const void* source) {
    std::memcpy(destination, source, 8192);
}

void copyDwordsSSE(void* destination, const void* source, int32_t count) {
    // A negative count would turn into a huge size_t, so anything below 1 copies nothing.
    if (count > 0) std::memcpy(destination, source, static_cast<size_t>(count) * 4);
}

void scaleWords16(uint16_t* buffer, uint16_t level, int32_t byteCount) {
    const int32_t samples = byteCount / 2;
    // The odd samples sit at the front: 22 bytes are 11 samples, of which the first 3 take the
    // lead rule and the other 8 use mul. The rules differ at the edges: at level 65535 a lead
    // sample is multiplied by 65536 and stays as it was, while mul turns a 0 into 1.
    const int32_t lead = samples % 8;
    const uint32_t leadLevel = level >= 0x8000 ? level + 1u : level;
    for (int32_t i = 0; i < lead; ++i)
        buffer[i] = static_cast<uint16_t>((buffer[i] * leadLevel) >> 16);
    for (int32_t i = lead; i < samples; ++i) buffer[i] = mul(buffer[i], level);
}

void mixRows16(uint16_t* d, const uint16_t* a, uint16_t weight, int32_t steps) {
    for (int32_t i = 0; i < steps * 8; ++i) d[i] = mix(d[i], a[i], weight);
}

void copyRowsMasked16(uint16_t* d, const uint16_t* a, const uint16_t* mask, int32_t steps) {
    for (int32_t s = 0; s < steps; ++s, d += 8, a += 8, mask += 8) {
        bool allZero = true;
        bool allFull = true;
        for (int k = 0; k < 8; ++k) {
            allZero = allZero && mask[k] == 0;
            allFull = allFull && mask[k] == 65535;
        }
        // The uniform cases are needed for exactness as well as speed: mixing at weight 0 would
        // turn a 0 in d into 1, and mixing at 65535 would do the same to a 0 taken from a.
        if (allZero) continue;
        if (allFull) {
            // memmove, because d and a may be the same row.
            std::memmove(d, a, 16);
            continue;
        }
        for (int k = 0; k < 8; ++k) d[k] = mix(d[k], a[k], mask[k]);
    }
}

void ratioBlendRows16(uint16_t* d, const uint16_t* p, const uint16_t* q, const uint16_t* s,
                      const uint16_t* m1, const uint16_t* m2, int32_t byteCount) {
    const int32_t groups = byteCount / 8;
    for (int32_t gi = 0; gi < groups; ++gi) {
        const int32_t o = gi * 4;
        const uint16_t* a = m1 + o;
        const uint16_t* b = m2 + o;
        // Paired means that samples 0 and 2 agree and samples 1 and 3 agree within the group of
        // four.
        const bool m1Paired = a[0] == a[2] && a[1] == a[3];
        const bool m2Paired = b[0] == b[2] && b[1] == b[3];
        const bool m1Zero = (a[0] | a[1] | a[2] | a[3]) == 0;
        const bool m2Zero = (b[0] | b[1] | b[2] | b[3]) == 0;
        const bool masksEqual = std::equal(a, a + 4, b);
        const uint16_t* whole = nullptr;
        // The order decides overlapping cases: when both masks are zero the first test wins and
        // the group comes from q. A group that meets none of the tests is blended sample by sample
        // below.
        if (m1Zero) {
            whole = q + o;
        } else if (m1Paired && m2Zero) {
            whole = p + o;
        } else if (m1Paired && m2Paired && masksEqual) {
            whole = s + o;
        }
        if (whole) {
            std::memmove(d + o, whole, 8);
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            const int32_t i = o + k;
            const float x1 = static_cast<float>(a[k] >> 1);
            const float x2 = static_cast<float>(b[k] >> 1);
            // The lower bound of 1 avoids 0 / 0 when both halved coverages are zero; the ratio is
            // then 0 and p is used. Example: coverages 40000 and 10000 halve to 20000 and 5000,
            // the ratio is 0.25, ri is 16384, and the result is about a quarter of s and three
            // quarters of p.
            const float r = std::min(x1, x2) / std::max(std::max(x1, x2), 1.0f) * 65535.0f;
            const uint32_t ri = roundSample(r);
            const uint16_t other = x2 > x1 ? q[i] : p[i];
            d[i] = addSat(mul(s[i], ri), mul(other, 65535 - ri));
        }
    }
}

void weightedSum3Rows16(uint16_t* d, const uint16_t* r, const uint16_t* g, const uint16_t* b,
                        int32_t byteCount) {
    // Only whole groups of 4 samples are processed: 30 bytes give 12 samples and the last 6 bytes
    // of d keep their content.
    const int32_t samples = byteCount / 8 * 4;
    for (int32_t i = 0; i < samples; ++i) d[i] = grey(r[i], g[i], b[i]);
}

void multiplyRows16(uint16_t* d, const uint16_t* a, const uint16_t* b, int32_t byteCount) {
    // Whole groups of 8 here, so 30 bytes give just 8 samples; the vector form therefore has no
    // tail to finish.
    const int32_t samples = byteCount / 16 * 8;
    for (int32_t i = 0; i < samples; ++i) d[i] = mul(a[i], b[i]);
}

void multiplyInverseRows16(uint16_t* d, const uint16_t* a, const uint16_t* b, int32_t byteCount) {
    const int32_t samples = byteCount / 16 * 8;
    for (int32_t i = 0; i < samples; ++i) d[i] = mul(a[i], 65535u - b[i]);
}

void screenRows16(uint16_t* d, const uint16_t* a, const uint16_t* b, int32_t byteCount) {
    const int32_t samples = byteCount / 16 * 8;
    for (int32_t i = 0; i < samples; ++i) d[i] = screen(a[i], b[i]);
}

void addCappedRows16(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0,
                     const uint16_t* q1, const uint16_t* q2, int32_t byteCount) {
    const int32_t samples = byteCount / 8 * 4;
    uint16_t* p[3] = {p0, p1, p2};
    const uint16_t* q[3] = {q0, q1, q2};
    for (int32_t i = 0; i < samples; ++i) {
        // All three channels are read before any is written, because the limit m depends on the
        // original values of all of them.
        const uint32_t x[3] = {uint32_t{p0[i]} >> 1, uint32_t{p1[i]} >> 1, uint32_t{p2[i]} >> 1};
        const uint32_t m = std::max({x[0], x[1], x[2]});
        for (int k = 0; k < 3; ++k) {
            // Q's halved sample is limited to P's largest halved channel before it is added. For P
            // = (20000, 10000, 0) and 30000 in Q's channel 0, x is 10000, m is 10000 and y drops
            // from 15000 to 10000; the sum doubles to 40000 and the final OR makes it 40001.
            const uint32_t y = std::min<uint32_t>(q[k][i] >> 1u, m);
            const uint32_t t = addSat(x[k] + y, x[k] + y);
            p[k][i] = static_cast<uint16_t>(t | (t >> 15));
        }
    }
}

void softLightRows16(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0,
                     const uint16_t* q1, const uint16_t* q2, int32_t byteCount) {
    const int32_t samples = byteCount / 8 * 4;
    uint16_t* p[3] = {p0, p1, p2};
    const uint16_t* q[3] = {q0, q1, q2};
    for (int32_t i = 0; i < samples; ++i) {
        // One grey per pixel steers all three channels: a dark Q leans to the product, a bright
        // one to the screen. With all samples at 32768, y is 32768, the product 16385 and the
        // screen 49152, so the result is 8192 + 24577 = 32769.
        const uint32_t y = grey(q0[i], q1[i], q2[i]);
        for (int k = 0; k < 3; ++k) {
            const uint32_t qk = q[k][i];
            const uint32_t pk = p[k][i];
            p[k][i] = addSat(mul(mul(qk, pk), 65535 - y), mul(screen(qk, pk), y));
        }
    }
}

void colorRows16(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0, const uint16_t* q1,
                 const uint16_t* q2, int32_t byteCount) {
    // Q supplies the colour differences and P the grey; luminosityRows16 swaps these roles, yet
    // both write to P.
    const uint16_t* colour[3] = {q0, q1, q2};
    const uint16_t* greyDonor[3] = {p0, p1, p2};
    transferGrey(p0, p1, p2, colour, greyDonor, byteCount / 8 * 4);
}

void luminosityRows16(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0,
                      const uint16_t* q1, const uint16_t* q2, int32_t byteCount) {
    const uint16_t* colour[3] = {p0, p1, p2};
    const uint16_t* greyDonor[3] = {q0, q1, q2};
    transferGrey(p0, p1, p2, colour, greyDonor, byteCount / 8 * 4);
}

int32_t widenBytesTo16(uint16_t* destination, const uint8_t* source, int32_t count) {
    // Multiplying by 257 repeats the byte in both halves, 0x80 becoming 0x8080, so 0 and 255 land
    // exactly on 0 and 65535.
    for (int32_t i = 0; i < count; ++i) destination[i] = static_cast<uint16_t>(source[i] * 257);
    return count > 0 ? count / 32 : 0;
}

}  // namespace plain_rows

const RowKernels& plainKernels() {
    // Designated initialisers must follow the declaration order in RowKernels, and a kernel left
    // out here would be a null pointer, which fastKernels would also inherit through its copy.
    static constexpr RowKernels kPlain = {
        .copyTile16SSE = plain_rows::copyTile16SSE,
        .copyDwordsSSE = plain_rows::copyDwordsSSE,
        .scaleWords16 = plain_rows::scaleWords16,
        .mixRows16 = plain_rows::mixRows16,
        .copyRowsMasked16 = plain_rows::copyRowsMasked16,
        .ratioBlendRows16 = plain_rows::ratioBlendRows16,
        .weightedSum3Rows16 = plain_rows::weightedSum3Rows16,
        .multiplyRows16 = plain_rows::multiplyRows16,
        .multiplyInverseRows16 = plain_rows::multiplyInverseRows16,
        .screenRows16 = plain_rows::screenRows16,
        .addCappedRows16 = plain_rows::addCappedRows16,
        .softLightRows16 = plain_rows::softLightRows16,
        .colorRows16 = plain_rows::colorRows16,
        .luminosityRows16 = plain_rows::luminosityRows16,
        .widenBytesTo16 = plain_rows::widenBytesTo16,
    };
    return kPlain;
}

}  // namespace JQ
