/*
 * Computes colours between two end colours in two spaces that interpolate a hue angle. setColors
 * converts both ends once and must run before colorAt, which blends the converted parts at t and
 * turns the result back into RGB. Both classes leave the path of the hue to hueSpan and hueAt, so
 * a hue is in hundredths of a degree there whichever space is used.
 */
#include "engine/storage/ramp/gradation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/color/models/luma_diff16.h"

namespace JQ {

namespace {

constexpr int32_t kFullTurn = 36000;
constexpr int32_t kHalfTurn = 18000;

uint16_t clamp16(int64_t v) {
    return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 0xFFFF));
}

// The start colour with its first three channels replaced.
PixVec withRgb(const PixVec& start, uint16_t r, uint16_t g, uint16_t b) {
    PixVec out = start;
    if (out.size() > 0) *out.at(0) = r;
    if (out.size() > 1) *out.at(1) = g;
    if (out.size() > 2) *out.at(2) = b;
    return out;
}

uint16_t channel(const PixVec& c, int32_t i) {
    return i < c.size() ? c.get(i) : 0;
}

}  // namespace

HueSpan hueSpan(int32_t h0, bool grey0, int32_t h1, bool grey1, bool reverse) {
    const int32_t turn = reverse ? kFullTurn : 0;
    // A grey has no usable hue of its own, so the span starts at the other colour's; when both are
    // grey, h1 is taken.
    if (grey0) return {h1, turn};
    if (grey1) return {h0, turn};
    // From 35000 to 1000 the plain difference is -34000, which becomes +2000 across 0; reverse
    // then turns +2000 into -34000.
    int32_t d = h1 - h0;
    if (std::abs(d) >= kHalfTurn) {
        // The short way crosses 0: upward when the start lies above the end.
        const int32_t shortWay = kFullTurn - std::abs(d);
        d = h0 >= h1 ? shortWay : -shortWay;
    }
    // Equal hues with reverse travel one whole turn, since d = 0 takes the second branch.
    if (reverse) d = d > 0 ? d - kFullTurn : d + kFullTurn;
    return {h0, d};
}

int32_t hueAt(const HueSpan& span, float t) {
    // One correction is enough: with base in 0 .. 36000, delta within one turn and t in 0 .. 1,
    // the sum lies between -36000 and 72000. Base 35000 and delta 2000 at t = 0.75 give 36500,
    // which becomes 500.
    int32_t hue =
        static_cast<int32_t>(t * static_cast<float>(span.delta) + static_cast<float>(span.base));
    if (hue < 0) hue += kFullTurn;
    if (hue > kFullTurn) hue -= kFullTurn;
    return hue;
}

void GradationHLS::setColors(const PixVec& start, const PixVec& end, bool reverse) {
    start_ = start;
    end_ = end;
    reverse_ = reverse ? 1 : 0;
    auto toHls = [](const PixVec& c, dataOfHLS& out) {
        int32_t y = 0, chroma = 0, angle = 0;
        rgbToLumaPolar16(channel(c, 0), channel(c, 1), channel(c, 2), &y, &chroma, &angle);
        out.hue = clamp16(angle);
        out.luminance = clamp16(y);
        out.chroma = clamp16(chroma);
    };
    toHls(start, from_);
    toHls(end, to_);
}

PixVec GradationHLS::colorAt(float t) const {
    const HueSpan span = hueSpan(from_.hue, from_.chroma == 0, to_.hue, to_.chroma == 0, reverse_);
    const int32_t hue = hueAt(span, t);
    const float u = 1.0f - t;
    const auto y = static_cast<int32_t>(u * from_.luminance + t * to_.luminance);
    const auto chroma = static_cast<int32_t>(u * from_.chroma + t * to_.chroma);
    uint16_t r = 0, g = 0, b = 0;
    lumaPolarToRgb16(y, chroma, hue, &r, &g, &b);
    return withRgb(start_, r, g, b);
}

void GradationHSV::setColors(const PixVec& start, const PixVec& end, bool reverse) {
    start_ = start;
    end_ = end;
    reverse_ = reverse ? 1 : 0;
    from_ = rgbToHsvFloat(channel(start, 0), channel(start, 1), channel(start, 2));
    to_ = rgbToHsvFloat(channel(end, 0), channel(end, 1), channel(end, 2));
}

PixVec GradationHSV::colorAt(float t) const {
    // Hues in hundredths of a degree; a saturation below 1 percent counts as grey.
    const auto h0 = static_cast<int32_t>(100.0f * from_.hue);
    const auto h1 = static_cast<int32_t>(100.0f * to_.hue);
    const bool grey0 = static_cast<int32_t>(from_.saturation) == 0;
    const bool grey1 = static_cast<int32_t>(to_.saturation) == 0;
    const HueSpan span = hueSpan(h0, grey0, h1, grey1, reverse_);

    ColorHSV hsv;
    hsv.hue = static_cast<float>(hueAt(span, t)) / 100.0f;
    const float u = 1.0f - t;
    hsv.saturation = u * from_.saturation + t * to_.saturation;
    hsv.value = u * from_.value + t * to_.value;
    // hueAt can return 36000, which is 360 degrees; normalising makes it 0 so that it falls in
    // sector 0.
    hsv.normalizeHue();
    hsv.clampSaturation();
    hsv.value = std::clamp(hsv.value, 0.0f, 100.0f);

    const float f = hsv.hue * 0.016666668f;
    // The sector stays in 0 .. 5 even where rounding brings f to 6.
    const int32_t sector = std::clamp(static_cast<int32_t>(f), 0, 5);
    constexpr float kFull = 65535.0f;
    float base[3] = {0, 0, 0};
    // At hue 90, f is 1.5 and sector 1 gives half red, full green and no blue.
    switch (sector) {
        case 0:
            base[0] = kFull, base[1] = kFull * f, base[2] = 0;
            break;
        case 1:
            base[0] = kFull * (2 - f), base[1] = kFull, base[2] = 0;
            break;
        case 2:
            base[0] = 0, base[1] = kFull, base[2] = kFull * (f - 2);
            break;
        case 3:
            base[0] = 0, base[1] = kFull * (4 - f), base[2] = kFull;
            break;
        case 4:
            base[0] = kFull * (f - 4), base[1] = 0, base[2] = kFull;
            break;
        default:
            base[0] = kFull, base[1] = 0, base[2] = kFull * (6 - f);
            break;
    }
    // w is the share of white: saturation 25 gives 0.75, raising a base channel of 0 to three
    // quarters of full before v darkens all three.
    const float w = 1.0f - hsv.saturation / 100.0f;
    const float v = hsv.value / 100.0f;
    uint16_t out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = clamp16(static_cast<int64_t>(v * (base[i] + w * (kFull - base[i])) + 0.5f));
    return withRgb(start_, out[0], out[1], out[2]);
}

}  // namespace JQ
