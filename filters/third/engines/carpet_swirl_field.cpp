#include "filters/third/engines/carpet_swirl_field.h"

#include <cmath>

SwirlShift swirlShiftAt(std::span<const CarpetSwirl> swirls, int32_t x, int32_t y) {
    SwirlShift sum;
    for (const CarpetSwirl& s : swirls) {
        const double dx = double(s.x) - x;
        const double dy = double(s.y) - y;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (!(d < s.radius)) continue;
        const double a = (d + d * std::cos(d * 90.0 / s.radius * kSwirlDegree)) * 90.0 / s.radius;
        const double theta = (s.twist * std::sin(a * kSwirlDegree) - s.twist) * kSwirlDegree;
        const double c = std::cos(theta);
        const double n = std::sin(theta);
        sum.x += s.x - (dx * c - dy * n) - x;
        sum.y += s.y - (dx * n + dy * c) - y;
    }
    return sum;
}

StrokeDirection swirlStrokeDirection(const SwirlShift& shift, int32_t length) {
    const auto sx = static_cast<float>(shift.x);
    const auto sy = static_cast<float>(shift.y);
    const auto l = static_cast<float>(length);
    if (sx == 0.0f && sy == 0.0f) return {l, l};
    if (std::fabs(sx) > std::fabs(sy)) return {sx > 0 ? l : -l, sy / std::fabs(sx) * l};
    return {sx / std::fabs(sy) * l, sy > 0 ? l : -l};
}
