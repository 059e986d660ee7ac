#include "filters/third/engines/float_sine.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace {

// pi / 2 in two parts: the first has 33 significant bits, so k * its value is exact for every
// k below 2^20, and the remainder follows it.
constexpr double kHalfPiHead = 1.57079632673412561417e+00;
constexpr double kHalfPiTail = 6.07710050650619224932e-11;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// Adding and removing 1.5 * 2^52 rounds a double below 2^51 to the nearest integer.
constexpr double kRoundingShift = 6755399441055744.0;
// Arguments up to here keep k below 2^20.
constexpr double kReducibleLimit = 1.0e6;
// Bound on |polynomial - library sine|: the polynomial and the reduction err by a few 1e-16
// and the library by under one double step; this leaves a wide margin.
constexpr double kSineErrorBound = 0x1p-40;

// Taylor-like minimax coefficients for sin and cos on [-pi/4, pi/4] (errors below 2^-58).
constexpr double kS1 = -1.66666666666666324348e-01;
constexpr double kS2 = 8.33333333332248946124e-03;
constexpr double kS3 = -1.98412698298579493134e-04;
constexpr double kS4 = 2.75573137070700676789e-06;
constexpr double kS5 = -2.50507602534068634195e-08;
constexpr double kS6 = 1.58969099521155010221e-10;
constexpr double kC1 = 4.16666666666666019037e-02;
constexpr double kC2 = -1.38888888888741095749e-03;
constexpr double kC3 = 2.48015872894767294178e-05;
constexpr double kC4 = -2.75573143513906633035e-07;
constexpr double kC5 = 2.08757232129817482790e-09;
constexpr double kC6 = -1.13596475577881948265e-11;

double floatSineNearSine(double r) {
    const double z = r * r;
    return r + r * z * (kS1 + z * (kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)))));
}

double floatSineNearCosine(double r) {
    const double z = r * r;
    return 1.0 - 0.5 * z + z * z * (kC1 + z * (kC2 + z * (kC3 + z * (kC4 + z * (kC5 + z * kC6)))));
}

}  // namespace

float floatSine(double radians) {
    // NaN and infinities fail the comparison and go to the library.
    if (!(std::fabs(radians) < kReducibleLimit)) return static_cast<float>(std::sin(radians));
    const double k = (radians * kTwoOverPi + kRoundingShift) - kRoundingShift;
    const double r = (radians - k * kHalfPiHead) - k * kHalfPiTail;
    // Both polynomials and a pick by table, never a branch: the quadrant changes at random from
    // one call to the next.
    const auto quadrant = static_cast<size_t>(static_cast<int64_t>(k) & 3);
    const double near[2] = {floatSineNearSine(r), floatSineNearCosine(r)};
    constexpr double kQuadrantSign[4] = {1.0, 1.0, -1.0, -1.0};
    const double s = near[quadrant & 1] * kQuadrantSign[quadrant];
    // Rounding is monotonic: when both ends of the error interval give one float, so does the
    // library's value inside it.
    const auto low = static_cast<float>(s - kSineErrorBound);
    const auto high = static_cast<float>(s + kSineErrorBound);
    if (low == high) return low;
    return static_cast<float>(std::sin(radians));
}

#if defined(__SSE2__)

namespace {

__m128d floatSineSplat(double v) {
    return _mm_set1_pd(v);
}

// The polynomial sines of two arguments and whether each decides its float; the same operations
// as floatSine, lane by lane.
__m128d floatSinePair(__m128d x, __m128d& decided) {
    const __m128d signBit = floatSineSplat(-0.0);
    const __m128d magnitude = _mm_andnot_pd(signBit, x);
    const __m128d reducible = _mm_cmplt_pd(magnitude, floatSineSplat(kReducibleLimit));
    const __m128d shifted =
        _mm_add_pd(_mm_mul_pd(x, floatSineSplat(kTwoOverPi)), floatSineSplat(kRoundingShift));
    const __m128d k = _mm_sub_pd(shifted, floatSineSplat(kRoundingShift));
    // The shifted sum holds k in its low mantissa bits (offset by 2^51, a multiple of 4).
    const __m128i quadrant = _mm_castpd_si128(shifted);
    const __m128d r = _mm_sub_pd(_mm_sub_pd(x, _mm_mul_pd(k, floatSineSplat(kHalfPiHead))),
                                 _mm_mul_pd(k, floatSineSplat(kHalfPiTail)));
    const __m128d z = _mm_mul_pd(r, r);
    __m128d ps = floatSineSplat(kS6);
    for (double c : {kS5, kS4, kS3, kS2, kS1})
        ps = _mm_add_pd(floatSineSplat(c), _mm_mul_pd(z, ps));
    const __m128d nearSine = _mm_add_pd(r, _mm_mul_pd(_mm_mul_pd(r, z), ps));
    __m128d pc = floatSineSplat(kC6);
    for (double c : {kC5, kC4, kC3, kC2, kC1})
        pc = _mm_add_pd(floatSineSplat(c), _mm_mul_pd(z, pc));
    const __m128d nearCosine =
        _mm_add_pd(_mm_sub_pd(floatSineSplat(1.0), _mm_mul_pd(floatSineSplat(0.5), z)),
                   _mm_mul_pd(_mm_mul_pd(z, z), pc));
    const __m128i one = _mm_set1_epi64x(1);
    const __m128d odd = _mm_castsi128_pd(_mm_cmpeq_epi32(_mm_and_si128(quadrant, one), one));
    // cmpeq_epi32 compares the low and high halves apart: the high half of (q & 1) is 0, so
    // widen the low half's answer over the whole lane.
    const __m128d oddLane =
        _mm_castsi128_pd(_mm_shuffle_epi32(_mm_castpd_si128(odd), _MM_SHUFFLE(2, 2, 0, 0)));
    const __m128d picked =
        _mm_or_pd(_mm_and_pd(oddLane, nearCosine), _mm_andnot_pd(oddLane, nearSine));
    const __m128i negative = _mm_slli_epi64(_mm_srli_epi64(quadrant, 1), 63);
    const __m128d s = _mm_xor_pd(picked, _mm_castsi128_pd(negative));
    const __m128 low = _mm_cvtpd_ps(_mm_sub_pd(s, floatSineSplat(kSineErrorBound)));
    const __m128 high = _mm_cvtpd_ps(_mm_add_pd(s, floatSineSplat(kSineErrorBound)));
    // Lanes 0 and 1 of the float compare belong to the two doubles.
    const __m128i same = _mm_castps_si128(_mm_cmpeq_ps(low, high));
    decided = _mm_and_pd(reducible, _mm_castsi128_pd(_mm_unpacklo_epi32(same, same)));
    return s;
}

}  // namespace

__m128 floatSine4(__m128d first, __m128d second) {
    __m128d decidedFirst, decidedSecond;
    const __m128d s0 = floatSinePair(first, decidedFirst);
    const __m128d s1 = floatSinePair(second, decidedSecond);
    __m128 result = _mm_movelh_ps(_mm_cvtpd_ps(s0), _mm_cvtpd_ps(s1));
    const int decided = _mm_movemask_pd(decidedFirst) | (_mm_movemask_pd(decidedSecond) << 2);
    if (decided == 0xF) return result;
    alignas(16) double args[4];
    alignas(16) float out[4];
    _mm_store_pd(args, first);
    _mm_store_pd(args + 2, second);
    _mm_store_ps(out, result);
    for (int i = 0; i < 4; ++i)
        if (!(decided & (1 << i))) out[i] = static_cast<float>(std::sin(args[i]));
    return _mm_load_ps(out);
}

#endif
