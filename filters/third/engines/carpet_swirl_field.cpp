/*
 * Adds up how far a set of swirls moves a point and turns that sum into a stroke vector. Every
 * swirl measures the point at its original place, so the shifts add up without chaining. No state
 * is kept between calls.
 */
#include "filters/third/engines/carpet_swirl_field.h"

#include <cmath>

SwirlShift swirlShiftAt(std::span<const CarpetSwirl> swirls, int32_t x, int32_t y) {
    // Single precision: the field feeds float stroke directions and float sample points, and
    // runs for every pixel of the winding filter under sixteen swirls.
    constexpr auto kDegree = static_cast<float>(kSwirlDegree);
    float sumX = 0, sumY = 0;
    for (const CarpetSwirl& s : swirls) {
        const auto dx = static_cast<float>(s.x - x);
        const auto dy = static_cast<float>(s.y - y);
        const float squared = dx * dx + dy * dy;
        const auto radius = static_cast<float>(s.radius);
        // A radius of 0 fails this test too, so the division by radius below is not reached with
        // it.
        if (!(squared < radius * radius)) continue;
        const float d = std::sqrt(squared);
        const float scale = 90.0f / radius;
        const float a = (d + d * std::cos(d * scale * kDegree)) * scale;
        const auto twist = static_cast<float>(s.twist);
        // The turn is the full -twist at the centre and fades to 0 at the rim: with twist 90, a
        // point half-way out has a near 76.8 and turns by about -2.4 degrees.
        const float theta = (twist * std::sin(a * kDegree) - twist) * kDegree;
        const float c = std::cos(theta);
        const float n = std::sin(theta);
        sumX += static_cast<float>(s.x) - (dx * c - dy * n) - static_cast<float>(x);
        sumY += static_cast<float>(s.y) - (dx * n + dy * c) - static_cast<float>(y);
    }
    return {sumX, sumY};
}

StrokeDirection swirlStrokeDirection(const SwirlShift& shift, int32_t length) {
    const auto sx = static_cast<float>(shift.x);
    const auto sy = static_cast<float>(shift.y);
    const auto l = static_cast<float>(length);
    if (sx == 0.0f && sy == 0.0f) return {l, l};
    // For length 10, a shift of (3, -1.5) gives (10, -5). Components of equal size take the last
    // return, whose divisor is non-zero because the still case has already left.
    if (std::fabs(sx) > std::fabs(sy)) return {sx > 0 ? l : -l, sy / std::fabs(sx) * l};
    return {sx / std::fabs(sy) * l, sy > 0 ? l : -l};
}
