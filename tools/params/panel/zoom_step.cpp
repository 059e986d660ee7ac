/*
 * Moves a scale along a ladder of rungs: multiples of the percent step above 1, and 100 divided by
 * such multiples below it.
 */
#include "tools/params/panel/zoom_step.h"

#include <algorithm>

namespace JQ {

namespace {

double zoomClamp(double v) {
    return std::clamp(v, 1.0 / 16, 16.0);
}

}  // namespace

double nextZoomFactor(double scale, bool up, int32_t stepSetting) {
    const int32_t setting = std::clamp(stepSetting, 0, 4);
    const int32_t s = kZoomStepTable[setting];
    const double sd = s;
    const int32_t percent = static_cast<int32_t>(scale * 100);
    // Integer division drops the remainder: 2.5 with step 100 gives 250 / 100 = 2, then 3.0.
    if (scale >= 1 && up) return zoomClamp((percent / s + 1) * sd / 100);
    // With steps of 200 or more the highest rung below is under 1, so the last loop would not
    // match 1 itself.
    if (scale == 1) {
        constexpr double fromOneDown[5] = {2.0 / 3, 1.0 / 2, 1.0 / 2, 1.0 / 3, 1.0 / 4};
        return fromOneDown[setting];
    }
    if (scale > 1) return zoomClamp((percent / s - 1) * sd / 100);
    if (up) {
        if (scale + 0.00001 >= 100 / sd) return zoomClamp(1.0);
        for (int32_t i = 1; i <= 31; ++i) {
            // The tolerance counts 0.33333 as the rung 1/3, so step 100 moves it up to 1/2 instead
            // of barely changing it.
            if (scale < 100 / (sd * i) && scale + 0.00001 >= 100 / (sd * (i + 1)))
                return zoomClamp(100 / (sd * i));
        }
        return zoomClamp(scale);
    }
    // With step 100, 0.5 matches i = 2 and gives 1/3.
    for (int32_t i = 1; i <= 31; ++i) {
        if (scale <= 100 / (sd * i) + 0.00001 && scale > 100 / (sd * (i + 1)))
            return zoomClamp(100 / (sd * (i + 1)));
    }
    return zoomClamp(scale);
}

}  // namespace JQ
