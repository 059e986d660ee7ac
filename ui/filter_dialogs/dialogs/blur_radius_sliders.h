#pragma once
// The radius sliders of the blur dialogs: positions spaced by half pixels up to 10, whole
// pixels up to 50, then (the Gaussian's longer slider) 2 up to 100 and 10 up to 500.

#include <cstdint>

// 0..56 slider.
float sliderToRadius(int32_t position);
int32_t radiusToSliderPos(float radius);
// The Gaussian's 0..121 slider.
float gaussSliderToRadius(int32_t position);
int32_t gaussRadiusToSliderPos(float radius);
