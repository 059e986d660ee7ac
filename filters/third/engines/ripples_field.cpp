/*
 * Places random ripples and adds up how far they move a pixel's sample point. placeRipples makes
 * the list once per area, and rippleShiftAt or rippleShiftRow then reads it without changing it.
 * The row version repeats the single-point arithmetic in vector lanes and hands leftover points to
 * rippleShiftAt, so a change to the formula or to its order of operations has to be made in both.
 */
#include "filters/third/engines/ripples_field.h"

#include <algorithm>
#include <cmath>

#include "filters/common/runtime_random.h"
#include "filters/third/engines/float_sine.h"

std::vector<Ripple> placeRipples(int32_t waveCount, int32_t sizePercent, int32_t strengthPercent,
                                 int32_t w, int32_t h) {
    // Base values come from the larger side in integer steps: m = 1000 with both percentages at 50
    // gives w0 = 333 * 50 / 100 = 166 and a0 = 50. The minimum of 1 keeps the remainders below
    // from dividing by zero.
    const int32_t m = std::max(w, h);
    const int32_t w0 = std::max(m / 3 * sizePercent / 100, 1);
    const int32_t a0 = std::max(m / 10 * strengthPercent / 100, 1);
    std::vector<Ripple> ripples;
    for (int32_t k = 0; k < waveCount; ++k) {
        Ripple r;
        // Both w and h must be at least 1. The order of the draws, y before x, is part of the
        // result, since each one advances the generator.
        r.centreY = runtimeRandom() % (3 * h) - h;
        r.centreX = runtimeRandom() % (3 * w) - w;
        r.waves = w0;
        r.amplitude = a0;
        // The first ripple keeps the base values. For later ones the base is sometimes doubled and
        // then spread from half to just under one and a half times itself: 166 gives 83 to 248.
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
        // At the centre itself there is no direction to push in, and the divisions by d would
        // fail.
        if (d == 0.0f) continue;
        // With 10 waves and m = 500, a distance of 100 gives 10 * 360 * 100 / 1000 = 360 degrees,
        // one full period.
        const float angle = static_cast<float>(r.waves) * 360.0f * d / static_cast<float>(2 * m) +
                            static_cast<float>(r.phase);
        // v is the distance from the centre at which this ripple wants to sample; the shift is the
        // difference between the vector of that length and (dx, dy).
        const float v = d - static_cast<float>(r.amplitude) *
                                static_cast<float>(std::sin(angle * 0.01745329277777778));
        float ddx = 0;
        float ddy = 0;
        // Scales the longer axis and finds the other by Pythagoras: dx = 30, dy = 40 and v = 45
        // give ddy = 36 and ddx = 27, a shift of (-3, -4). The max with 0 keeps a rounding error
        // from putting a negative number under the root.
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

#if defined(__SSE2__)

namespace {

__m128 ripplesSplat(float v) {
    return _mm_set1_ps(v);
}

// a where mask is set, b elsewhere.
__m128 ripplesPick(__m128 mask, __m128 a, __m128 b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// |magnitude| with the sign of sign.
__m128 ripplesCopySign(__m128 magnitude, __m128 sign) {
    const __m128 signBit = ripplesSplat(-0.0f);
    return _mm_or_ps(_mm_andnot_ps(signBit, magnitude), _mm_and_ps(signBit, sign));
}

}  // namespace

void rippleShiftRow(std::span<const Ripple> ripples, int32_t x0, int32_t y, int32_t m,
                    std::span<RippleShift> out) {
    // Four points at a time with rippleShiftAt's operations lane by lane (single-precision
    // arithmetic is the same in every lane); the rest one by one.
    const size_t groups = out.size() / 4;
    const auto doubleSide = ripplesSplat(static_cast<float>(2 * m));
    const __m128d degree = _mm_set1_pd(0.01745329277777778);
    const __m128 zero = _mm_setzero_ps();
    const __m128 signBit = ripplesSplat(-0.0f);
    for (size_t g = 0; g < groups; ++g) {
        const int32_t x = x0 + static_cast<int32_t>(4 * g);
        __m128 sumX = zero, sumY = zero;
        for (const Ripple& r : ripples) {
            const __m128 dx = _mm_cvtepi32_ps(
                _mm_sub_epi32(_mm_set1_epi32(r.centreX), _mm_setr_epi32(x, x + 1, x + 2, x + 3)));
            const __m128 dy = ripplesSplat(static_cast<float>(r.centreY - y));
            const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
            // Lanes with d = 0 still run through the divisions and pick up NaN; this mask stands
            // in for the scalar continue and keeps them out of the sums.
            const __m128 acting = _mm_cmpneq_ps(d, zero);
            const __m128 angle = _mm_add_ps(
                _mm_div_ps(_mm_mul_ps(ripplesSplat(static_cast<float>(r.waves) * 360.0f), d),
                           doubleSide),
                ripplesSplat(static_cast<float>(r.phase)));
            // Angles are widened to double before the conversion to radians, as in the scalar
            // code. movehl brings lanes 2 and 3 down for the second pair.
            const __m128 sine =
                floatSine4(_mm_mul_pd(_mm_cvtps_pd(angle), degree),
                           _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(angle, angle)), degree));
            const __m128 v =
                _mm_sub_ps(d, _mm_mul_ps(ripplesSplat(static_cast<float>(r.amplitude)), sine));
            const __m128 vv = _mm_mul_ps(v, v);
            // Along x where |dx| >= |dy|, along y elsewhere.
            const __m128 alongX =
                _mm_cmpge_ps(_mm_andnot_ps(signBit, dx), _mm_andnot_ps(signBit, dy));
            const __m128 major = _mm_div_ps(_mm_mul_ps(v, ripplesPick(alongX, dx, dy)), d);
            const __m128 minor = ripplesCopySign(
                _mm_sqrt_ps(_mm_max_ps(zero, _mm_sub_ps(vv, _mm_mul_ps(major, major)))),
                ripplesPick(alongX, dy, dx));
            const __m128 ddx = ripplesPick(alongX, major, minor);
            const __m128 ddy = ripplesPick(alongX, minor, major);
            sumX = ripplesPick(acting, _mm_add_ps(sumX, _mm_sub_ps(ddx, dx)), sumX);
            sumY = ripplesPick(acting, _mm_add_ps(sumY, _mm_sub_ps(ddy, dy)), sumY);
        }
        alignas(16) float xs[4], ys[4];
        _mm_store_ps(xs, sumX);
        _mm_store_ps(ys, sumY);
        for (size_t i = 0; i < 4; ++i) out[4 * g + i] = {xs[i], ys[i]};
    }
    // With 10 points, two groups cover 0 to 7 and this loop does 8 and 9.
    for (size_t i = 4 * groups; i < out.size(); ++i)
        out[i] = rippleShiftAt(ripples, x0 + static_cast<int32_t>(i), y, m);
}

#else

void rippleShiftRow(std::span<const Ripple> ripples, int32_t x0, int32_t y, int32_t m,
                    std::span<RippleShift> out) {
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = rippleShiftAt(ripples, x0 + static_cast<int32_t>(i), y, m);
}

#endif
