#include "engine/filter/convolution/filter_sharp.h"

namespace JQ::Pinsel {

FilterSharp::FilterSharp() {
    setStrength(0);
}

std::array<int16_t, 9> FilterSharp::kernelOfStrength(int32_t s) {
    std::array<int16_t, 9> weights;
    weights.fill(-1);
    weights[4] = static_cast<int16_t>(23 - 2 * s);
    return weights;
}

void FilterSharp::setStrength(int32_t s) {
    strength = s >= 0 && s <= 7 ? s : 0;
    const std::array<int16_t, 9> weights = kernelOfStrength(strength);
    // Extents 1 on each side, commit mode 2, divisor by the weights' sum.
    setKernel(1, 1, 1, 1, 2, weights, 1, 0);
}

}  // namespace JQ::Pinsel
