/*
 * Turns zoom scales into whole numbers: a target length, a source position in sixteenths for each
 * target pixel, and a scaling mode with its factor.
 */
#include "engine/display/zoom/scale_map.h"

#include <cmath>

namespace JQ {

// The added 0.000001 lifts products just short of a whole number onto it, and the remainder test
// allows for that same amount: 7 x 0.5 = 3.5 leaves 0.500001 above 3 and gives 4.
int32_t scaledLength(int32_t sourceLength, double scale) {
    const double a = sourceLength * scale + 0.000001;
    const double whole = std::trunc(a);
    return static_cast<int32_t>(whole) + (a - whole > 0.000001 * 1.01 ? 1 : 0);
}

void buildScaleMap(ScaleMapEntry* map, int32_t targetCount, int32_t sourceCount, int32_t total,
                   bool smooth) {
    const int32_t n = targetCount;
    const int32_t s = sourceCount;
    for (int32_t i = 0; i < n && i < total; ++i) {
        if (n == s) {
            map[i] = {i, 0};
            continue;
        }
        if (n > s && s == 1) {
            map[i] = {0, 0};
            continue;
        }
        // With 5 targets over 3 sources, smooth i = 1 gives 1 x 2 / 4 = 0.5, stored as (0, 8), and
        // i = 4 lands exactly on (2, 0). Unsmoothed, i = 1 gives 0.6, stored as (0, 9).
        const double v = (n > s && smooth) ? double(i) * (s - 1) / (n - 1) : double(i) * s / n;
        const double whole = std::trunc(v);
        map[i] = {static_cast<int32_t>(whole), static_cast<int32_t>((v - whole) * 16)};
    }
    for (int32_t i = n < 0 ? 0 : n; i < total; ++i) map[i] = {s, 0};
}

ZoomModeChoice chooseZoomMode(double scaleX, double scaleY) {
    if (scaleX != scaleY) return {};
    const double scale = scaleX;
    if (scale == 1.0) return {ZoomMode::Copy, 1};
    if (scale < 1) {
        const double r = 1 / scale;
        // A scale of 1/3 gives n = 3; 0.4 gives r = 2.5 and stays General, as does 1/16 because n
        // must be below 16.
        const auto n = static_cast<int32_t>(std::trunc(r + 0.000001));
        if (std::fabs(r - n) < 0.000001 && n < 16) return {ZoomMode::WholeReduce, n};
        return {};
    }
    const auto n = static_cast<int32_t>(std::trunc(scale));
    if (std::fabs(scale - n) < 0.000001) return {ZoomMode::WholeEnlarge, n};
    return {};
}

}  // namespace JQ
