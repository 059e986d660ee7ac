#include "engine/tree/tip/form_base_pen.h"

#include <algorithm>
#include <cmath>

#include "engine/tree/tip/soft_brush_falloff.h"

namespace JQ::Pinsel {

namespace {

constexpr int32_t kFullCover = 0xFFFF;
// Degrees to radians with pi taken as 3.1415927, so turned tips match the brush records.
constexpr double kDegreeToRadian = 0.01745329277777778;

void putTipSample(FBitmap16Bit& tip, int32_t x, int32_t y, int32_t value) {
    tip.putPixelChecked({x, y}, static_cast<uint16_t>(value), true);
}

}  // namespace

void FormBasePen::buildSoftTip(float radius, float hardness, float aspect, float angle) {
    tipPlane.reset();
    if (!(radius > 0.5f)) {
        tipPlane = std::make_unique<FBitmap16Bit>(1, 1, 1);
        tipRadius = radius;
        putTipSample(*tipPlane, 0, 0, kFullCover);
    } else {
        const auto side = static_cast<int32_t>(2.0 * radius + 0.99);
        tipPlane = std::make_unique<FBitmap16Bit>(side, side, 1);
        tipRadius = radius;
        // Only 0 to 100 means anything; a larger value must not reach the conversion to int.
        const int32_t h = hardness > 0.0f ? static_cast<int32_t>(std::min(hardness, 100.0f)) : 0;
        if (aspect == 100.0f)
            buildRoundTip(radius, h);
        else
            buildTurnedTip(radius, h, aspect, angle);
    }
    prepareTip(hardness != 100.0f);
}

// One quadrant computed, written at its four mirror positions.
void FormBasePen::buildRoundTip(float radius, int32_t hardness) {
    FBitmap16Bit& tip = *tipPlane;
    const int32_t t = tip.width / 2;
    if (tip.width % 2 == 0) {
        for (int32_t b = 0; b < t; ++b) {
            for (int32_t a = 0; a < t; ++a) {
                const double d = std::sqrt(double(a) * a + double(b) * b) + 0.1;
                const int32_t v = softBrushFalloff(d, radius, hardness, kFullCover);
                putTipSample(tip, t + a, t + b, v);
                putTipSample(tip, t + a, t - 1 - b, v);
                putTipSample(tip, t - 1 - a, t + b, v);
                putTipSample(tip, t - 1 - a, t - 1 - b, v);
            }
        }
        return;
    }
    // Odd side: the centre pixel straddles the centre, so distances start half a pixel in.
    for (int32_t b = 0; b <= t; ++b) {
        for (int32_t a = 0; a <= t; ++a) {
            const double dx = std::max(a - 0.5, 0.0);
            const double dy = std::max(b - 0.5, 0.0);
            const double d = std::sqrt(dx * dx + dy * dy) + 0.1;
            const int32_t v = softBrushFalloff(d, radius, hardness, kFullCover);
            putTipSample(tip, t + a, t + b, v);
            putTipSample(tip, t + a, t - b, v);
            putTipSample(tip, t - a, t + b, v);
            putTipSample(tip, t - a, t - b, v);
        }
    }
}

// An ellipse turned by the angle; the guarded writes drop what falls beyond the plane.
void FormBasePen::buildTurnedTip(float radius, int32_t hardness, float aspect, float angle) {
    FBitmap16Bit& tip = *tipPlane;
    const float diameter = 2.0f * radius;
    const int32_t half = static_cast<int32_t>(diameter) / 2;
    const double phi = -double(angle) * kDegreeToRadian;
    const double s = std::sin(phi);
    const double c = std::cos(phi);
    for (int32_t y = -half; y <= half + 1; ++y) {
        for (int32_t x = -half; x <= half + 1; ++x) {
            const double along = x * c + y * s;
            const double across = (y * c - x * s) * 100.0 / aspect;
            const double d = std::sqrt(across * across + along * along);
            const int32_t v = softBrushFalloff(d, double(radius) + 0.2, hardness, kFullCover);
            putTipSample(tip, static_cast<int32_t>(x + double(radius) + 0.5),
                         static_cast<int32_t>(y + double(radius) + 0.5), v);
        }
    }
}

}  // namespace JQ::Pinsel
