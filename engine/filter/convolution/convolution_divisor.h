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

// Exact division of a sum in 0 .. 2^32 - 1 by a positive weight total W, as sum / W gives it, by
// a multiply and a shift (the round-up reciprocal m = ceil(2^(32 + l) / W), l = ceil(log2 W), is
// exact for every 32-bit numerator). The renormalising finish divides by the same W at most
// pixels; a hardware division there costs more than the rest of the finish.
class ExactQuotient {
  public:
    ExactQuotient() = default;
    explicit ExactQuotient(int64_t w);
    int64_t divisor() const { return w_; }
    // sum / W; sum must lie in 0 .. 2^32 - 1.
    int64_t of(int64_t sum) const {
        return static_cast<int64_t>((static_cast<unsigned __int128>(sum) * m_) >> shift_);
    }
    static bool inRange(int64_t sum) { return sum >= 0 && sum <= int64_t{0xFFFFFFFF}; }

  private:
    int64_t w_ = 0;
    uint64_t m_ = 0;
    int32_t shift_ = 0;
};

// D for the kernel: the weight sum (mode 1), the explicit divisor (mode 2), else 1.
int64_t convolutionDivisorFor(int32_t divisorMode, int64_t weightSum, int32_t divisor);

}  // namespace JQ::Pinsel
