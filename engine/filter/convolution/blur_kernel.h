#pragma once
// The round blur kernel of FilterOutFocus3: a Gaussian fade of a radius, sampled ten times per
// cell and axis for small radii.

#include <cstdint>
#include <vector>

namespace JQ::Pinsel {

struct BlurKernel {
    float radius = 0;              // after clamping
    int32_t halfExtent = 0;        // h: the kernel is (2h + 1) x (2h + 1)
    int32_t scale = 0;             // the centre weight
    std::vector<int16_t> weights;  // rows from the top
};

// Radii that are not finite or outside the dialogs' 0..500 are clamped into that range.
float clampBlurRadius(float radius);

BlurKernel buildBlurKernelWeights(float radius);

}  // namespace JQ::Pinsel
