#pragma once
// How close two colours of any number of channels are, on the 65535 scale (65535 = the same).
// With `compare`, channels are compared: stretched to each colour's own range (the shape of the
// colour, whatever its brightness and contrast), or, when matchMin or matchMax is set, as
// offsets from each colour's minimum. matchMax and matchMin then scale the result down by the
// difference of the maxima and of the minima.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/bitmap/tiles/tile_arith.h"

namespace JQ {

inline uint16_t colourSimilarity(std::span<const uint16_t> a, std::span<const uint16_t> b,
                                 bool compare, bool matchMin, bool matchMax) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    uint32_t minA = n ? a[0] : 0, maxA = minA, minB = n ? b[0] : 0, maxB = minB;
    for (size_t i = 1; i < n; ++i) {
        minA = a[i] < minA ? a[i] : minA;
        maxA = a[i] > maxA ? a[i] : maxA;
        minB = b[i] < minB ? b[i] : minB;
        maxB = b[i] > maxB ? b[i] : maxB;
    }
    uint32_t m = 65535;
    if (compare) {
        const bool offsets = matchMin || matchMax;
        const bool flat = maxA == minA || maxB == minB;
        for (size_t i = 0; i < n; ++i) {
            int32_t d;
            if (offsets) {
                d = 65535 -
                    std::abs(static_cast<int32_t>(a[i] - minA) - static_cast<int32_t>(b[i] - minB));
            } else if (flat) {
                // A grey colour has no shape to compare.
                m = 0;
                continue;
            } else {
                d = 65535 - std::abs(static_cast<int32_t>(ratio16(a[i] - minA, maxA - minA)) -
                                     static_cast<int32_t>(ratio16(b[i] - minB, maxB - minB)));
            }
            if (static_cast<uint32_t>(d) < m) m = static_cast<uint32_t>(d);
        }
    }
    if (matchMax)
        m = mul16(m, 65535u - static_cast<uint32_t>(std::abs(static_cast<int32_t>(maxA - maxB))));
    if (matchMin)
        m = mul16(m, 65535u - static_cast<uint32_t>(std::abs(static_cast<int32_t>(minA - minB))));
    return static_cast<uint16_t>(m);
}

inline uint16_t colorSimilarity(std::span<const uint16_t> a, std::span<const uint16_t> b,
                                bool compare, bool matchMin, bool matchMax) {
    return colourSimilarity(a, b, compare, matchMin, matchMax);
}

}  // namespace JQ
