#pragma once
// Per-pixel weights of the buffered filters: edge strength (mask modes 1-4) and similarity to a
// reference colour (mode 5), with the tolerance stretch and the 16-bit sample product.

#include <array>
#include <cstdint>
#include <span>

namespace JQ::Pinsel {

enum class MaskMode : int32_t {
    none = 0,
    prewitt = 1,
    roberts = 2,
    sobel = 3,
    forwardDifference = 4,
    similarity = 5
};

// a (x) b on the 0xFFFF scale: s + (s >> 15) with s = (a x b) >> 16.
uint16_t sampleProduct(uint16_t a, uint16_t b);

// Stretches v by the tolerance t: 0xFFFF leaves it, otherwise values up to 0xFFFF - t become 0
// and the rest spreads over the full range.
uint16_t stretchWeight(uint16_t v, uint16_t tolerance);

// The 3 x 3 neighbourhood of a pixel, row by row (NW, N, NE, W, C, E, SW, S, SE); missing or
// uncovered neighbours already hold the centre's value.
using Neighbourhood = std::array<int32_t, 9>;

// The mode's edge operator (1-4), clamped to 0..0xFFFF; 0 for any other mode.
uint16_t edgeOperator(MaskMode mode, const Neighbourhood& n);

// Weight of mode 5 for the pixel's values p against the reference values r (first n of each,
// n the smaller count).
uint16_t similarityWeight(std::span<const uint16_t> p, std::span<const uint16_t> r);

}  // namespace JQ::Pinsel
