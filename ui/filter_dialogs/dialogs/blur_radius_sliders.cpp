/*
 * Converts between slider positions and blur radii in both directions, the Gaussian pair leaving
 * radii below 50 to the shorter pair.
 */
#include "ui/filter_dialogs/dialogs/blur_radius_sliders.h"

float sliderToRadius(int32_t position) {
    if (position < 16) return static_cast<float>(position) / 2.0f + 2.0f;
    if (position < 56) return static_cast<float>(position - 6);
    return 50.0f;
}

float gaussSliderToRadius(int32_t position) {
    if (position < 56) return sliderToRadius(position);
    // The branches meet without a gap: position 81 gives 100 here and 82 gives 110 below.
    if (position < 82) return static_cast<float>((position - 56) * 2 + 50);
    return static_cast<float>((position - 81) * 10 + 100);
}

int32_t radiusToSliderPos(float radius) {
    if (!(radius >= 2.0f)) return 0;  // NaN too
    if (radius < 10.0f) return static_cast<int32_t>((radius - 2.0f) * 2.0f);
    if (radius < 50.0f) return static_cast<int32_t>(radius + 6.0f);
    return 56;
}

int32_t gaussRadiusToSliderPos(float radius) {
    // The negated test also catches NaN, which would otherwise fail each comparison and end at
    // 121.
    if (!(radius >= 2.0f) || radius < 50.0f) return radiusToSliderPos(radius);
    if (radius < 100.0f) return static_cast<int32_t>((radius - 50.0f) / 2.0f + 56.0f);
    if (radius <= 500.0f) return static_cast<int32_t>((radius - 100.0f) * 0.1f + 81.0f);
    return 121;
}
