/*
 * Maps diameters above 100 at ten per slider step: 250 is position 115.
 */
#include "ui/panel/pen/pen_diameter.h"

int32_t diameterToSlider(int32_t diameter) {
    return diameter <= 100 ? diameter : 100 + (diameter - 100) / 10;
}

int32_t sliderToDiameter(int32_t position) {
    return position <= 100 ? position : 10 * position - 900;
}
