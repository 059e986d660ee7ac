#pragma once
// Row mixers: samples moved toward a value or another row by a weight, over n groups of 8
// samples (a tile is 512 groups). Each sample x becomes lerp16(x, target, w): x + (((target -
// x) * (w + (w >> 15))) >> 16), so weight 0 keeps x and 65535 gives the target.
//
// With the integer-SSE paths enabled, the mixes toward another row run the row kernels
// mixRows16 and copyRowsMasked16 instead, whose arithmetic differs from lerp16 by up to a few
// units; the mixes toward a value have no such form.

#include <cstdint>

namespace JQ {

void mixRowsToValue16(uint16_t* row, uint16_t value, uint16_t weight, int32_t n);
void mixRowsByLevel16(uint16_t* row, const uint16_t* other, uint16_t weight, int32_t n);
// The weight of each sample is the matching sample of weights.
void mixRowsToValueMasked16(uint16_t* row, uint16_t value, const uint16_t* weights, int32_t n);
void mixRowsMasked16(uint16_t* row, const uint16_t* other, const uint16_t* weights, int32_t n);

}  // namespace JQ
