#pragma once
// The sharpen filter: a 3 x 3 convolution chosen by a strength 0..7, the eight neighbours -1 and
// the centre 23 - 2 * strength.

#include <array>
#include <cstdint>

#include "engine/filter/convolution/filter_matrix.h"

namespace JQ::Pinsel {

class FilterSharp : public FilterMatrix {
  public:
    int32_t strength = 0;

    // Made with the kernel of strength 0.
    FilterSharp();
    const char* className() const override { return "FilterSharp"; }

    // The strength (outside 0..7 taken as 0) and its kernel.
    void setStrength(int32_t s);

    static std::array<int16_t, 9> kernelOfStrength(int32_t s);
};

}  // namespace JQ::Pinsel
