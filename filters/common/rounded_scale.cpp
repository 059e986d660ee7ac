/*
 * Scales an integer by a fraction, rounding the magnitude because integer division truncates: 5 x
 * 1 / 2 gives 3, and -5 gives -3.
 */
#include "filters/common/rounded_scale.h"

#include <algorithm>
#include <climits>

int32_t scaleRounded(int64_t value, int64_t numerator, int64_t denominator) {
    const int64_t product = value * numerator;
    const int64_t half = denominator / 2;
    const int64_t quotient =
        product < 0 ? -((-product + half) / denominator) : (product + half) / denominator;
    return static_cast<int32_t>(std::clamp<int64_t>(quotient, INT32_MIN, INT32_MAX));
}
