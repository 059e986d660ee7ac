#include "filters/third/engines/ripples_field.h"

#include <algorithm>
#include <cmath>

#include "filters/common/runtime_random.h"

std::vector<Ripple> placeRipples(int32_t waveCount, int32_t sizePercent, int32_t strengthPercent,
                                 int32_t w, int32_t h) {
    const int32_t m = std::max(w, h);
    const int32_t w0 = std::max(m / 3 * sizePercent / 100, 1);
    const int32_t a0 = std::max(m / 10 * strengthPercent / 100, 1);
    std::vector<Ripple> ripples;
    for (int32_t k = 0; k < waveCount; ++k) {
        Ripple r;
        r.centreY = runtimeRandom() % (3 * h) - h;
        r.centreX = runtimeRandom() % (3 * w) - w;
        r.waves = w0;
        r.amplitude = a0;
        if (k > 0) {
            if ((runtimeRandom() & 3) == 0) r.waves = 2 * w0;
            if ((runtimeRandom() & 3) == 0) r.amplitude = 2 * a0;
            r.waves = runtimeRandom() % r.waves + r.waves / 2;
            r.amplitude = runtimeRandom() % r.amplitude + r.amplitude / 2;
        }
        ripples.push_back(r);
    }
    return ripples;
}

RippleShift rippleShiftAt(std::span<const Ripple> ripples, int32_t x, int32_t y, int32_t m) {
    RippleShift sum;
    for (const Ripple& r : ripples) {
        const auto dx = static_cast<float>(r.centreX - x);
        const auto dy = static_cast<float>(r.centreY - y);
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d == 0.0f) continue;
        const float angle = static_cast<float>(r.waves) * 360.0f * d / static_cast<float>(2 * m) +
                            static_cast<float>(r.phase);
        const float v = d - static_cast<float>(r.amplitude) *
                                static_cast<float>(std::sin(angle * 0.01745329277777778));
        float ddx = 0;
        float ddy = 0;
        if (std::fabs(dx) >= std::fabs(dy)) {
            ddx = v * dx / d;
            ddy = std::copysign(std::sqrt(std::max(v * v - ddx * ddx, 0.0f)), dy);
        } else {
            ddy = v * dy / d;
            ddx = std::copysign(std::sqrt(std::max(v * v - ddy * ddy, 0.0f)), dx);
        }
        sum.x += ddx - dx;
        sum.y += ddy - dy;
    }
    return sum;
}
