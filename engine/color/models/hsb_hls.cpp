/*
 * Converts between RGB and two hue-based forms that share one hue scale. Both forward conversions
 * take their hue from rgbToHue, and both inverse ones start from the pure colour hueToRgb gives,
 * then scale and shift its channels to restore brightness or lightness. The functions keep no
 * state.
 */
#include "engine/color/models/hsb_hls.h"

#include <algorithm>

namespace JQ {

namespace {

// 1/60 as the single-precision constant the sector arithmetic has always used.
constexpr float kSixtieth = 0.016666668f;

}  // namespace

// The smallest channel selects a 120 degree span and the other two place the hue in it: (1, 0.5,
// 0) has blue lowest and red on top, so 60 * 0.5 / 1 = 30. Greys leave first, since their range
// would be a zero divisor.
float rgbToHue(float r, float g, float b) {
    const float mn = std::min({r, g, b});
    const float mx = std::max({r, g, b});
    if (mn == mx) return 0.0f;
    const float dr = r - mn, dg = g - mn, db = b - mn;
    const float range = mx - mn;
    if (dr == 0.0f) return g >= b ? 120.0f + 60.0f * db / range : 240.0f - 60.0f * dg / range;
    if (dg == 0.0f) return r >= b ? 360.0f - 60.0f * db / range : 240.0f + 60.0f * dr / range;
    return r >= g ? 60.0f * dg / range : 120.0f - 60.0f * dr / range;
}

void hueToRgb(float hue, float* r, float* g, float* b) {
    float h = hue;
    while (h >= 360.0f) h -= 360.0f;
    if (h < 60.0f) {
        *r = 1.0f, *g = h * kSixtieth, *b = 0.0f;
    } else if (h < 120.0f) {
        *r = (120.0f - h) * kSixtieth, *g = 1.0f, *b = 0.0f;
    } else if (h < 180.0f) {
        *r = 0.0f, *g = 1.0f, *b = (h - 120.0f) * kSixtieth;
    } else if (h < 240.0f) {
        *r = 0.0f, *g = (240.0f - h) * kSixtieth, *b = 1.0f;
    } else if (h < 300.0f) {
        *r = (h - 240.0f) * kSixtieth, *g = 0.0f, *b = 1.0f;
    } else {
        *r = 1.0f, *g = 0.0f, *b = (360.0f - h) * kSixtieth;
    }
}

void rgbToHsb(float r, float g, float b, float* hue, float* saturation, float* brightness) {
    const float mn = std::min({r, g, b});
    const float mx = std::max({r, g, b});
    *brightness = mx;
    if (mx > 0.0f) {
        *saturation = (mx - mn) / mx;
        *hue = rgbToHue(r, g, b);
    } else {
        *saturation = 0.0f;
        *hue = 0.0f;
    }
}

void hsbToRgb(float hue, float saturation, float brightness, float* r, float* g, float* b) {
    float c[3];
    hueToRgb(hue, &c[0], &c[1], &c[2]);
    const float v = brightness, s = saturation;
    float* out[3] = {r, g, b};
    // Saturation 0 leaves v in every channel; saturation 1 leaves v * c[i].
    for (int i = 0; i < 3; ++i) *out[i] = v - v * s + v * s * c[i];
}

void rgbToHls(float r, float g, float b, float* hue, float* lightness, float* saturation) {
    const float mn = std::min({r, g, b});
    const float mx = std::max({r, g, b});
    const float l = (mn + mx) * 0.5f;
    const bool upper = l >= 0.5f;
    const float q = upper ? 1.0f - l : l;
    if (q == 0.0f) {
        *saturation = 0.0f;
    } else {
        // In both halves p is half the channel range. For (0.8, 0.4, 0.4), l = 0.6, q = 0.4 and p
        // = 0.6 - 0.4 = 0.2, so the saturation is 0.5.
        const float p = (upper ? 1.0f - mn : mx) - q;
        *saturation = q <= p ? 1.0f : p / q;
    }
    *lightness = l;
    *hue = rgbToHue(r, g, b);
}

void hlsToRgb(float hue, float lightness, float saturation, float* r, float* g, float* b) {
    float c[3];
    hueToRgb(hue, &c[0], &c[1], &c[2]);
    const float l = lightness;
    // Undoes p / q: l = 0.6 with saturation 0.5 gives k = 0.4 and base 0.4, so the channels span
    // 0.4 to 0.8 again.
    const float k = saturation * 2.0f * (l >= 0.5f ? 1.0f - l : l);
    const float base = l - k * 0.5f;
    float* out[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        float v = base + k * c[i];
        if (v >= 1.0f) v = 1.0f;
        if (v <= 0.0f) v = 0.0f;
        *out[i] = v;
    }
}

}  // namespace JQ
