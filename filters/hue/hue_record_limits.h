#pragma once
// What the colour windows take from a stored or recorded block: every field held to the range
// its control can show, so a damaged block opens as the nearest valid record instead of driving
// sliders, edits and swatches out of their ranges.

#include "filters/hue/hue_records.h"

// Hues 0..359, saturations and lightnesses 0..100, tolerance 0..200, method 0..2 (else 0),
// preview 0 or 1.
HueReplaceParams limitHueReplace(HueReplaceParams record);
// Hue -180..180, lightness and saturation -100..100, preview 0 or 1.
HueShiftParams limitHueShift(HueShiftParams record);
// Radius 2..50 (not finite: 10), preview 0 or 1; an RGB colour's channels 0..65535 and a
// colour in another model kept as its inks, each 0..65535, in the CMYK model.
ColorSpecifiedParams limitColorSpecified(ColorSpecifiedParams record);
