#pragma once
// The colour kernels work on pixel pairs: a pair is changed when its mask pair and its
// transparency pair are both non-zero. A block with an odd count ends in a pair of one.

#include <algorithm>
#include <cstdint>

namespace JQ::Pinsel {

inline bool pairCovered(const uint16_t* transparency, const uint16_t* mask, int32_t i, int32_t n) {
    if (i + 1 >= n) return mask[i] != 0 && transparency[i] != 0;
    return (mask[i] | mask[i + 1]) != 0 && (transparency[i] | transparency[i + 1]) != 0;
}

// One past the last pixel of the pair starting at i.
inline int32_t pairEnd(int32_t i, int32_t n) {
    return std::min(i + 2, n);
}

}  // namespace JQ::Pinsel
