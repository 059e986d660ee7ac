/*
 * Computes 16-bit per-pixel weights in functions that keep no state. The edge operators form
 * signed differences over a 3 x 3 neighbourhood in 64 bits and clamp only the final strength. The
 * similarity weight joins three partial weights with the sample product.
 */
#include "engine/filter/buffered/filter_buff_weighting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace JQ::Pinsel {

namespace {

enum WeightingCell { nw, n_, ne, w_, c_, e_, sw, s_, se };

uint16_t weightingClamp(int64_t v) {
    return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 0xFFFF));
}

uint16_t weightingMagnitude(int64_t gx, int64_t gy) {
    return weightingClamp(static_cast<int64_t>(std::sqrt(static_cast<double>(gx * gx + gy * gy))));
}

// The eight compass masks: +1 on one side's three cells and the two beside them, -2 at the
// centre, -1 on the opposite three cells; the ring order lets each turn be a shift by one.
int64_t weightingPrewitt(const Neighbourhood& n) {
    static constexpr std::array<int, 8> ring = {nw, n_, ne, e_, se, s_, sw, w_};
    int64_t best = 0;
    for (int k = 0; k < 8; ++k) {
        // The weights add up to zero (-2 + 5 - 3), so a flat neighbourhood scores 0.
        int64_t sum = -2 * int64_t{n[c_]};
        for (int j = -2; j <= 2; ++j) sum += n[ring[(k + j + 8) % 8]];
        for (int j = 3; j <= 5; ++j) sum -= n[ring[(k + j) % 8]];
        best = std::max(best, sum);
    }
    return best;
}

}  // namespace

uint16_t sampleProduct(uint16_t a, uint16_t b) {
    // The second term lets full scale survive: 0xFFFF times 0xFFFF gives s = 0xFFFE, and s >> 15
    // adds 1.
    const uint32_t s = (uint32_t{a} * b) >> 16;
    return static_cast<uint16_t>(s + (s >> 15));
}

uint16_t stretchWeight(uint16_t v, uint16_t t) {
    if (t == 0xFFFF) return v;
    // A tolerance of 0 always ends here, so neither division below sees t = 0.
    if (v <= 0xFFFF - t) return 0;
    const uint32_t d = v - (0xFFFFu - t);
    if (d >= t) return 0xFFFF;
    if (t >= 0x8000) {
        // The quotient lies between 0x10000 and 0x1FFFE; the cast drops 0x10000, and adding d puts
        // it back. For t = 0x8000 and v = 0xC000, d is 16385 and the result 32769.
        const uint32_t reciprocal = static_cast<uint16_t>(0xFFFF0000u / t);
        return static_cast<uint16_t>(d + ((d * reciprocal) >> 16));
    }
    return static_cast<uint16_t>(d * 65535u / t);
}

uint16_t edgeOperator(MaskMode mode, const Neighbourhood& n) {
    const auto at = [&](int cell) { return int64_t{n[cell]}; };
    switch (mode) {
        case MaskMode::prewitt:
            return weightingClamp(weightingPrewitt(n));
        case MaskMode::roberts:
            return weightingMagnitude(at(e_) - at(s_), at(c_) - at(se));
        case MaskMode::sobel:
            return weightingMagnitude(2 * (at(e_) - at(w_)) + at(ne) + at(se) - at(nw) - at(sw),
                                      2 * (at(s_) - at(n_)) + at(sw) + at(se) - at(nw) - at(ne));
        case MaskMode::forwardDifference:
            return weightingMagnitude(at(c_) - at(s_), at(c_) - at(e_));
        default:
            return 0;
    }
}

uint16_t similarityWeight(std::span<const uint16_t> p, std::span<const uint16_t> r) {
    const size_t count = std::min(p.size(), r.size());
    int32_t minP = 0xFFFF, maxP = 0, minR = 0xFFFF, maxR = 0;
    for (size_t i = 0; i < count; ++i) {
        minP = std::min<int32_t>(minP, p[i]);
        maxP = std::max<int32_t>(maxP, p[i]);
        minR = std::min<int32_t>(minR, r[i]);
        maxR = std::max<int32_t>(maxR, r[i]);
    }
    // Offsets from each set's own minimum are compared, so a uniform shift costs nothing here; low
    // and high charge for it. Values {1000, 2000} against {2000, 3000} leave v at 65535 but give
    // low = high = 64535.
    int32_t v = 0xFFFF;
    for (size_t i = 0; i < count; ++i)
        v = std::min(v, 0xFFFF - std::abs((p[i] - minP) - (r[i] - minR)));
    const auto low = static_cast<uint16_t>(0xFFFF - std::abs(minP - minR));
    const auto high = static_cast<uint16_t>(0xFFFF - std::abs(maxP - maxR));
    return sampleProduct(low, sampleProduct(high, static_cast<uint16_t>(v)));
}

}  // namespace JQ::Pinsel
