#pragma once
// Box reduction of one target pixel along one axis, shared by the zoom engine and the flat-plane
// resampler: the first covered pixel weighs 16 - frac0 sixteenths, the inner ones 16, the last
// frac1 (read even at weight 0); reciprocal = 4096 / total weight.

#include <cstdint>

namespace JQ {

// at(k, channel) reads covered pixel k, channel 0 being alpha; without alpha only the colours
// (out[1..3]) are written.
template <class At>
inline void boxAverage(const At& at, int32_t frac0, int32_t frac1, int32_t inner,
                       int32_t reciprocal, bool withAlpha, uint16_t out[4]) {
    auto weightOf = [&](int32_t k) -> uint64_t {
        return k == 0 ? 16 - frac0 : (k == inner + 1 ? frac1 : 16);
    };
    auto plain = [&](int ch) {
        uint64_t sum = 0;
        for (int32_t k = 0; k <= inner + 1; ++k) sum += weightOf(k) * at(k, ch);
        return static_cast<uint16_t>((sum * static_cast<uint64_t>(reciprocal)) >> 12);
    };
    if (!withAlpha) {
        if (inner < 0) {
            out[1] = out[2] = out[3] = 0;
            return;
        }
        for (int ch = 1; ch <= 3; ++ch) out[ch] = plain(ch);
        return;
    }
    if (inner < 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    const uint32_t a0 = at(0, 0);
    bool equal = true;
    for (int32_t k = 1; k <= inner + 1 && equal; ++k) equal = at(k, 0) == a0;
    if (equal) {
        out[0] = static_cast<uint16_t>(a0);
        for (int ch = 1; ch <= 3; ++ch) out[ch] = a0 ? plain(ch) : 0;
        return;
    }
    out[0] = plain(0);
    // A pixel weighs (alpha x weight) >> 16 in the colour: faint pixels add nothing.
    uint64_t colourWeight[3] = {};
    uint64_t w = 0;
    for (int32_t k = 0; k <= inner + 1; ++k) {
        const uint64_t cw = (at(k, 0) * weightOf(k)) >> 16;
        w += cw;
        for (int ch = 1; ch <= 3; ++ch) colourWeight[ch - 1] += cw * at(k, ch);
    }
    for (int ch = 1; ch <= 3; ++ch)
        out[ch] = w ? static_cast<uint16_t>((colourWeight[ch - 1] * (4096 / w)) >> 12) : 0;
}

}  // namespace JQ
