#pragma once
// Division of a convolution sum by the kernel's divisor D: by 2 as a halving, otherwise by a
// 32-bit reciprocal; a negative D negates the result.

#include <cstdint>

namespace JQ::Pinsel {

enum class DivisorMode : int32_t { weightSum = 1, explicitDivisor = 2 };

class ConvolutionDivisor {
  public:
    explicit ConvolutionDivisor(int64_t d);
    // Sum divided by |D| (unchanged for D of 0 or 1), negated for a negative D when asked.
    int64_t divide(int64_t sum, bool negateForNegative = true) const;
    bool negative() const { return negative_; }
    int64_t magnitude() const { return magnitude_; }

  private:
    int64_t magnitude_;
    bool negative_;
    uint64_t reciprocal_;  // 2^32 / |D|
};

// D for the kernel: the weight sum (mode 1), the explicit divisor (mode 2), else 1.
int64_t convolutionDivisorFor(int32_t divisorMode, int64_t weightSum, int32_t divisor);

}  // namespace JQ::Pinsel
