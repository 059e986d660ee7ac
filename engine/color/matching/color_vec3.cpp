/*
 * Converts colours between XYZ, L*a*b* and working RGB with plain arithmetic and no shared state.
 * The L*a*b* pair works on ratios to the white point, with a cube root for most of the range and a
 * straight line near black. The RGB pair applies a matrix to linear values and keeps the 2.2 gamma
 * on the RGB side.
 */
#include "engine/color/matching/color_vec3.h"

#include <algorithm>
#include <cmath>

namespace JQ {

namespace {

// The ratio to white at which the two branches of labF meet: both give about 0.2069 here.
constexpr double kLabEpsilon = 0.008856;
constexpr double kLabOffset = 0.13793103448275862;       // 16 / 116
constexpr double kInverseKappa = 0.0011070641765103123;  // 1 / 903.29
constexpr double kInverseSlope = 0.1284191601386927;     // 1 / 7.787

double labF(double t) {
    return t > kLabEpsilon ? std::cbrt(t) : 7.787 * t + kLabOffset;
}

double labFInverse(double f) {
    const double cube = f * f * f;
    // Testing the cube lets one threshold serve both directions: f = 0.5 gives 0.125, but 0.2
    // cubes to 0.008 and takes the line, giving about 0.00797.
    return cube > kLabEpsilon ? cube : (f - kLabOffset) * kInverseSlope;
}

// Working primaries: linear R, G, B (rows X, Y, Z) and its inverse.
constexpr double kToXyz[3][3] = {
    {0.41835021972656, 0.36276245117188, 0.18309020996094},
    {0.212646484375, 0.71516418457031, 0.072189331054688},
    {0.0146484375, 0.090286254882813, 0.719970703125},
};
constexpr double kToRgb[3][3] = {
    {3.1948892048061, -1.537478503549, -0.65830927365586},
    {-0.95549993882973, 1.8760228578277, 0.054882579383588},
    {0.054819419749103, -0.20397693892759, 1.3954568642018},
};

ColorVec3 times(const double (&m)[3][3], double a, double b, double c) {
    return {m[0][0] * a + m[0][1] * b + m[0][2] * c, m[1][0] * a + m[1][1] * b + m[1][2] * c,
            m[2][0] * a + m[2][1] * b + m[2][2] * c};
}

double gammaOut(double v) {
    // The clamp comes first because a negative channel would turn into not a number in log10.
    return powInverse(std::clamp(v, 0.0, 1.0), 2.2);
}

}  // namespace

double powInverse(double x, double y) {
    if (x == 0) return 0;
    return std::pow(10.0, std::log10(x) / y);
}

ColorVec3 ColorVec3::xyzToLab(const ColorVec3& xyz, const ColorVec3& white) {
    const double tx = xyz.x / white.x;
    const double ty = xyz.y / white.y;
    const double tz = xyz.z / white.z;
    const double l = ty > kLabEpsilon ? 25.0 * std::cbrt(100.0 * ty) - 16.0 : 903.29 * ty;
    return {l, 500.0 * (labF(tx) - labF(ty)), 200.0 * (labF(ty) - labF(tz))};
}

ColorVec3 ColorVec3::labToXyz(const ColorVec3& lab, const ColorVec3& white) {
    // The ratio as the straight branch would have it; the branches change over at an L* of about
    // 8.
    const double q = lab.x * kInverseKappa;
    double ty = 0;
    double fy = 0;
    if (q > kLabEpsilon) {
        // Undoes 25 * cbrt(100 * ty) - 16: L* = 50 gives s = 2.64 and ty of about 0.184.
        const double s = (lab.x + 16.0) * 0.04;
        ty = s * s * s * 0.01;
        fy = std::cbrt(ty);
    } else {
        ty = q;
        fy = 7.787 * ty + kLabOffset;
    }
    // 0.002 and 0.005 are 1 / 500 and 1 / 200, undoing the a* and b* factors of xyzToLab.
    const double fx = fy + lab.y * 0.002;
    const double fz = fy - lab.z * 0.005;
    return {white.x * labFInverse(fx), white.y * ty, white.z * labFInverse(fz)};
}

ColorVec3 ColorVec3::workingRgbToXyz(const ColorVec3& rgb) {
    // Channels must not be negative: pow with exponent 2.2 would return not a number.
    return times(kToXyz, std::pow(rgb.x, 2.2), std::pow(rgb.y, 2.2), std::pow(rgb.z, 2.2));
}

ColorVec3 ColorVec3::xyzToWorkingRgb(const ColorVec3& xyz) {
    const ColorVec3 linear = times(kToRgb, xyz.x, xyz.y, xyz.z);
    return {gammaOut(linear.x), gammaOut(linear.y), gammaOut(linear.z)};
}

}  // namespace JQ
