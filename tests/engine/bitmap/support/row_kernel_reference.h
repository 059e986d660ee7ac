#pragma once
// The arithmetic of the integer-SSE row kernels written out again from their definitions, for
// the tests of the code that calls them, and a switch of the processor-feature flags for the
// length of a test.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/bitmap/runtime/jq_global.h"

namespace kernelref {

inline uint32_t sat(uint32_t v) {
    return v > 65535 ? 65535 : v;
}
// The product with its correction term: M(65535, 0) = 1.
inline uint32_t M(uint32_t a, uint32_t b) {
    return a * b / 65536 + (a + b >= 65535 ? 1 : 0);
}
inline uint32_t S(uint32_t a, uint32_t b) {
    return 65535 - M(65535 - a, 65535 - b);
}
inline uint32_t Y(uint32_t r, uint32_t g, uint32_t b) {
    return sat(sat(r * 19660 / 65536 + g * 38666 / 65536) + b * 7210 / 65536);
}
// D moved toward A by weight w.
inline uint16_t mix(uint32_t d, uint32_t a, uint32_t w) {
    return static_cast<uint16_t>(sat(M(a, w) + M(d, 65535 - w)));
}

// Sample i of the masked copy: mask groups of 8 that are all 0 keep D, all 65535 take A.
inline uint16_t maskedCopy(const uint16_t* d, const uint16_t* a, const uint16_t* m, int i) {
    const int g = i & ~7;
    const bool zero = std::all_of(m + g, m + g + 8, [](uint16_t v) { return v == 0; });
    const bool full = std::all_of(m + g, m + g + 8, [](uint16_t v) { return v == 65535; });
    return zero ? d[i] : full ? a[i] : mix(d[i], a[i], m[i]);
}

// Sample i of the ratio blend of S against P and Q by the coverages M1 and M2 (groups of 4).
inline uint16_t ratioBlend(const uint16_t* p, const uint16_t* q, const uint16_t* s,
                           const uint16_t* m1, const uint16_t* m2, int i) {
    const int g = i & ~3;
    const auto paired = [g](const uint16_t* m) { return m[g] == m[g + 2] && m[g + 1] == m[g + 3]; };
    const auto zero = [g](const uint16_t* m) {
        return (m[g] | m[g + 1] | m[g + 2] | m[g + 3]) == 0;
    };
    if (zero(m1)) return q[i];
    if (paired(m1) && zero(m2)) return p[i];
    if (paired(m1) && paired(m2) && std::equal(m1 + g, m1 + g + 4, m2 + g)) return s[i];
    const float x1 = static_cast<float>(m1[i] >> 1), x2 = static_cast<float>(m2[i] >> 1);
    const auto r = static_cast<uint32_t>(
        std::nearbyintf(std::min(x1, x2) / std::max({x1, x2, 1.0f}) * 65535.0f));
    return static_cast<uint16_t>(sat(M(s[i], r) + M(x2 > x1 ? q[i] : p[i], 65535 - r)));
}

// Channel k of the grey of one colour with the colour differences of another.
inline uint16_t greyTransfer(const uint32_t colour[3], const uint32_t greyDonor[3], int k) {
    const float c30 = std::bit_cast<float>(0x3F022B65u), c11 = std::bit_cast<float>(0x3E3EEA4Fu);
    const auto g = static_cast<int32_t>(Y(colour[0], colour[1], colour[2]));
    const auto d0 = static_cast<float>(static_cast<int32_t>(colour[0]) - g);
    const auto d2 = static_cast<float>(static_cast<int32_t>(colour[2]) - g);
    const auto base = static_cast<float>(Y(greyDonor[0], greyDonor[1], greyDonor[2]));
    const float v = k == 0 ? base + d0 : k == 2 ? base + d2 : base - d0 * c30 - d2 * c11;
    return static_cast<uint16_t>(std::nearbyintf(std::clamp(v, 0.0f, 65535.0f)));
}

// Channel k of P gaining Q's channel, never beyond P's largest channel (halved, doubled back).
inline uint16_t addCapped(const uint32_t p[3], const uint32_t q[3], int k) {
    const uint32_t m = std::max({p[0] >> 1, p[1] >> 1, p[2] >> 1});
    const uint32_t t = sat(2 * ((p[k] >> 1) + std::min(q[k] >> 1, m)));
    return static_cast<uint16_t>(t | (t >> 15));
}

}  // namespace kernelref

namespace jqtest {

// Sets the enabled words of the MMX and integer-SSE flags while it lives, as the application
// may switch a path off and on.
class FeatureFlags {
  public:
    FeatureFlags(bool mmx, bool sse)
        : mmx_(JQ::jqGlobal.mmxFlags[0]), sse_(JQ::jqGlobal.sseFlags[0]) {
        JQ::jqGlobal.mmxFlags[0] = mmx ? 1 : 0;
        JQ::jqGlobal.sseFlags[0] = sse ? 1 : 0;
    }
    ~FeatureFlags() {
        JQ::jqGlobal.mmxFlags[0] = mmx_;
        JQ::jqGlobal.sseFlags[0] = sse_;
    }
    FeatureFlags(const FeatureFlags&) = delete;
    FeatureFlags& operator=(const FeatureFlags&) = delete;

  private:
    int32_t mmx_;
    int32_t sse_;
};

}  // namespace jqtest
