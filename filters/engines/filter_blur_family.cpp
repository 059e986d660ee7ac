/*
 * Selects the Sobel edge mask for the blur and sharpen variants, and prepares a blur's kernel and
 * grid for a radius.
 */
#include "filters/engines/filter_blur_family.h"

#include "engine/filter/buffered/filter_buff_weighting.h"
#include "engine/filter/convolution/blur_kernel.h"

namespace JQ::Pinsel {

FilterOutFocusBorder::FilterOutFocusBorder() {
    maskMode = static_cast<int32_t>(MaskMode::sobel);
}

FilterOutFocusNoborder::FilterOutFocusNoborder() {
    maskMode = static_cast<int32_t>(MaskMode::sobel);
    invert = 1;
}

FilterSharpBorder::FilterSharpBorder() {
    maskMode = static_cast<int32_t>(MaskMode::sobel);
}

}  // namespace JQ::Pinsel

void setFilterBlurRadius(JQ::Pinsel::FilterOutFocus3& blur, float radius) {
    blur.radius = JQ::Pinsel::clampBlurRadius(radius);
    blur.buildBlurKernel();
    // The grid fields hold the step minus one: radius 25 gives 2, a step of 3, while radius 5
    // gives 0, so every pixel is computed.
    const auto step = static_cast<int32_t>(blur.radius * 0.1f);
    blur.grid2.spreadingMode = static_cast<int32_t>(JQ::Pinsel::SpreadingMode::gridOnly);
    blur.grid2.stepXMinus1 = step;
    blur.grid2.stepYMinus1 = step;
}
