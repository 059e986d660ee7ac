/*
 * Maps slider positions to sizes and back along two straight segments, split at position 75 and
 * size 30.
 */
#include "ui/filter_dialogs/dialogs/size_scale_slider.h"

// Single-precision factors, as the sliders have always been spaced.
int32_t sliderToSize(int32_t position) {
    if (position <= 75)
        return static_cast<int32_t>(static_cast<float>(position) * 0.34f + 4.0f + 0.5f);
    // Position 76 gives 36.8, cut to 36.
    return static_cast<int32_t>(static_cast<float>(position - 75) * 6.8f + 30.0f);
}

int32_t sizeToSlider(int32_t size) {
    if (size <= 30) return static_cast<int32_t>(static_cast<float>(size - 4) * 2.8846f + 0.5f);
    return static_cast<int32_t>(static_cast<float>(size - 30) * 0.14124294f + 76.0f);
}
