/*
 * Scales an integer by a ratio, working on magnitudes and putting the sign back last.
 */
#include "platform/controls/mul_div.h"

#include <cstdlib>
#include <limits>

namespace platform {

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
    if (denominator == 0) return -1;
    const int64_t product = int64_t{number} * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const uint64_t magnitude = product < 0 ? uint64_t(0) - uint64_t(product) : uint64_t(product);
    const uint64_t divisor =
        denominator < 0 ? uint64_t(-int64_t{denominator}) : uint64_t(denominator);
    // Half the divisor is added before the truncating division: 7 * 1 / 2 is (7 + 1) / 2 = 4, and
    // -7 gives -4.
    const uint64_t quotient = (magnitude + divisor / 2) / divisor;
    if (quotient > uint64_t(std::numeric_limits<int32_t>::max())) return -1;
    const int64_t q = int64_t(quotient);
    return static_cast<int32_t>(negative ? -q : q);
}

}  // namespace platform
