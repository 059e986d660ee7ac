// Weights of 0 keep a sample and weights of 65535 give the target exactly, so the whole rows
// are mixed without the pair shortcuts of older forms: the results are the same.

#include "engine/tree/blend/row_mixers.h"

#include "engine/bitmap/tiles/tile_arith.h"

namespace JQ {

namespace {

constexpr int32_t kGroup = 8;

int32_t sampleCount(int32_t n) {
    return n > 0 ? n * kGroup : 0;
}

}  // namespace

void mixRowsToValue16(uint16_t* row, uint16_t value, uint16_t weight, int32_t n) {
    const int32_t count = sampleCount(n);
    for (int32_t i = 0; i < count; ++i) row[i] = lerp16(row[i], value, weight);
}

void mixRowsByLevel16(uint16_t* row, const uint16_t* other, uint16_t weight, int32_t n) {
    const int32_t count = sampleCount(n);
    for (int32_t i = 0; i < count; ++i) row[i] = lerp16(row[i], other[i], weight);
}

void mixRowsToValueMasked16(uint16_t* row, uint16_t value, const uint16_t* weights, int32_t n) {
    const int32_t count = sampleCount(n);
    for (int32_t i = 0; i < count; ++i) row[i] = lerp16(row[i], value, weights[i]);
}

void mixRowsMasked16(uint16_t* row, const uint16_t* other, const uint16_t* weights, int32_t n) {
    const int32_t count = sampleCount(n);
    for (int32_t i = 0; i < count; ++i) row[i] = lerp16(row[i], other[i], weights[i]);
}

}  // namespace JQ
