#pragma once
// The diameter sliders' positions: 1..100 are the diameters themselves, 101..140 go on in steps
// of 10 up to 500; diameters 101..109 can only be typed.

#include <cstdint>

int32_t diameterToSlider(int32_t diameter);
int32_t sliderToDiameter(int32_t position);
