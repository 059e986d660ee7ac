// Weights of 0 keep a sample and weights of 65535 give the target exactly, so the whole rows
// are mixed without the pair shortcuts of older forms: the results are the same.

#include "engine/bitmap/tiles/row_mixers.h"

#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/runtime/row_kernels.h"
#include "engine/bitmap/tiles/tile_kernels16.h"

namespace JQ {

namespace {

constexpr int32_t kGroup = 8;

}  // namespace

void mixRowsToValue16(uint16_t* row, uint16_t value, uint16_t weight, int32_t n) {
    if (n > 0) tileKernels16().lerpLevel(row, nullptr, value, weight, n * kGroup);
}

void mixRowsByLevel16(uint16_t* row, const uint16_t* other, uint16_t weight, int32_t n) {
    if (n <= 0) return;
    if (integerSsePathsEnabled()) {
        fastKernels().mixRows16(row, other, weight, n);
        return;
    }
    tileKernels16().lerpLevel(row, other, 0, weight, n * kGroup);
}

void mixRowsToValueMasked16(uint16_t* row, uint16_t value, const uint16_t* weights, int32_t n) {
    if (n > 0) tileKernels16().lerpMasked(row, nullptr, value, weights, n * kGroup);
}

void mixRowsMasked16(uint16_t* row, const uint16_t* other, const uint16_t* weights, int32_t n) {
    if (n <= 0) return;
    if (integerSsePathsEnabled()) {
        fastKernels().copyRowsMasked16(row, other, weights, n);
        return;
    }
    tileKernels16().lerpMasked(row, other, 0, weights, n * kGroup);
}

}  // namespace JQ
