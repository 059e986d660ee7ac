/*
 * Prepares reciprocals so that convolution sums are divided by multiply and shift: rounded down
 * for signed sums, rounded up for exact quotients.
 */
#include "engine/filter/convolution/convolution_divisor.h"

namespace JQ::Pinsel {

ConvolutionDivisor::ConvolutionDivisor(int64_t d)
    : magnitude_(d < 0 ? -d : d),
      negative_(d < 0),
      reciprocal_(magnitude_ > 1 ? (uint64_t{1} << 32) / static_cast<uint64_t>(magnitude_) : 0) {}

int64_t ConvolutionDivisor::divide(int64_t sum, bool negateForNegative) const {
    int64_t q = sum;
    if (magnitude_ == 2) {
        q = sum / 2;
    } else if (magnitude_ > 2) {
        // 64-bit product: sums of wide kernels pass 2^31; shifts of negative sums floor like the
        // signed multiply of the original.
        const __int128 product = static_cast<__int128>(sum) * static_cast<__int128>(reciprocal_);
        // Reciprocal and shift both round down: for D = 3, a sum of 9 gives 2 and -1 gives -1.
        q = static_cast<int64_t>(product >> 32);
    }
    return negative_ && negateForNegative ? -q : q;
}

ExactQuotient::ExactQuotient(int64_t w) : w_(w) {
    int32_t l = 0;
    while (l < 62 && (int64_t{1} << l) < w) ++l;
    shift_ = 32 + l;
    const unsigned __int128 one = 1;
    // w must be positive. The -1 and +1 round the quotient up: w = 3 gives l = 2, m = 5726623062,
    // and 9 * m >> 34 is 3.
    m_ = static_cast<uint64_t>(((one << shift_) - 1) / static_cast<unsigned __int128>(w) + 1);
}

int64_t convolutionDivisorFor(int32_t divisorMode, int64_t weightSum, int32_t divisor) {
    if (divisorMode == static_cast<int32_t>(DivisorMode::weightSum)) return weightSum;
    if (divisorMode == static_cast<int32_t>(DivisorMode::explicitDivisor)) return divisor;
    return 1;
}

}  // namespace JQ::Pinsel
