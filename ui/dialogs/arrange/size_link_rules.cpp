/*
 * Converts between pixels, millimetres and percentages in float and truncates the results that
 * become pixels.
 */
#include "ui/dialogs/arrange/size_link_rules.h"

#include <cmath>

float sizeLinkMm(int32_t pixels, int32_t dpi) {
    return (float(pixels) * 25.4f + 0.5f) / float(dpi > 0 ? dpi : 1);
}

int32_t sizeLinkPixelsTyped(float mm, int32_t dpi) {
    const float px = mm * float(dpi) * 0.03937008f;
    // Infinity, NaN and anything from 2e9 up give 0, because casting a float outside the int32_t
    // range is undefined.
    return std::isfinite(px) && std::fabs(px) < 2e9f ? int32_t(std::trunc(px)) : 0;
}

// The added 0.5 can lift a length to the next pixel: 0.7 mm at 72 dpi gives 1 while typing and 2
// here.
int32_t sizeLinkPixelsFinal(float mm, int32_t dpi) {
    const float px = (float(dpi) * mm + 0.5f) * 0.03937008f;
    return std::isfinite(px) && std::fabs(px) < 2e9f ? int32_t(std::trunc(px)) : 0;
}

int32_t sizeLinkPercentPixels(int32_t old, double percent) {
    // The factor is rounded to a float first: 10 % of 70 gives 6, 50 % of 640 gives 320.
    const float factor = float(percent) * 0.01f;
    const float px = float(old) * factor;
    return std::isfinite(px) && std::fabs(px) < 2e9f ? int32_t(std::trunc(px)) : 0;
}

// 640 x 480 gives 921600 / 1024 = 900.
int64_t sizeLinkKilobytes(int32_t width, int32_t height) {
    return int64_t(width) * int64_t(height) * 3 / 1024;
}
