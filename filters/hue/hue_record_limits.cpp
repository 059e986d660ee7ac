/*
 * Takes each record by value, corrects the copy and returns it, so the caller's record stays as it
 * was. Plain numbers go to the nearest bound and flags to 0 or 1. A bad method or radius takes a
 * fixed default, and a colour leaves as either CMYK or RGB.
 */
#include "filters/hue/hue_record_limits.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t limitFlag(int32_t v) {
    return v != 0 ? 1 : 0;
}

int32_t limitChannel(int32_t v) {
    return std::clamp(v, 0, 65535);
}

}  // namespace

HueReplaceParams limitHueReplace(HueReplaceParams r) {
    // Hues are clamped, not wrapped: 360 becomes 359, not 0.
    r.sourceHue = std::clamp(r.sourceHue, 0, 359);
    r.targetHue = std::clamp(r.targetHue, 0, 359);
    r.sourceSaturation = std::clamp(r.sourceSaturation, 0, 100);
    r.sourceLightness = std::clamp(r.sourceLightness, 0, 100);
    r.targetSaturation = std::clamp(r.targetSaturation, 0, 100);
    r.targetLightness = std::clamp(r.targetLightness, 0, 100);
    r.tolerance = std::clamp(r.tolerance, 0, 200);
    if (r.method < 0 || r.method > 2) r.method = 0;
    r.preview = limitFlag(r.preview);
    return r;
}

HueShiftParams limitHueShift(HueShiftParams r) {
    r.hue = std::clamp(r.hue, -180, 180);
    r.lightness = std::clamp(r.lightness, -100, 100);
    r.saturation = std::clamp(r.saturation, -100, 100);
    r.preview = limitFlag(r.preview);
    return r;
}

ColorSpecifiedParams limitColorSpecified(ColorSpecifiedParams r) {
    // The finite test comes first because std::clamp hands a NaN back unchanged. An infinite
    // radius also becomes 10, not 50.
    r.radius = std::isfinite(r.radius) ? std::clamp(r.radius, 2.0f, 50.0f) : 10.0f;
    r.preview = limitFlag(r.preview);
    if (r.colour.model == JQ::ColorSpec::modelCmyk) {
        r.colour.setCMYK(limitChannel(r.colour.cyanValue), limitChannel(r.colour.magentaValue),
                         limitChannel(r.colour.yellowValue), limitChannel(r.colour.blackValue));
    } else {
        // An HSV record shows its RGB, computed from its model; one that cannot be computed is
        // black.
        if (r.colour.model == JQ::ColorSpec::modelHsv &&
            !(std::isfinite(r.colour.hueValue) && std::isfinite(r.colour.saturationValue) &&
              std::isfinite(r.colour.brightnessValue)))
            r.colour.setRGB(0, 0, 0);
        // The channels are read before the reset below, which drops the old model and its other
        // values.
        const int32_t red = r.colour.red(), green = r.colour.green(), blue = r.colour.blue();
        r.colour = JQ::ColorSpec{};
        r.colour.setRGB(limitChannel(red), limitChannel(green), limitChannel(blue));
    }
    return r;
}
