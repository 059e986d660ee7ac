/*
 * Converts between XYZ and L*a*b* relative to a white point, with a cube root for larger ratios
 * and a straight line near black. Both directions read their inputs before writing x, so a
 * conversion may take its own object as the source colour.
 */
#include "engine/color/icc/color_vec3.h"

#include <cmath>

namespace JQ {

namespace {

constexpr double kLinearLimit = 0.008856;
constexpr double kSixteenOver116 = 0.13793103448275862;
constexpr double kInverseKappa = 0.0011070641765103123;  // 1 / 903.29
constexpr double kInverseSlope = 0.1284191601386927;     // 1 / 7.787

double labF(double t) {
    return t > kLinearLimit ? std::cbrt(t) : 7.787 * t + kSixteenOver116;
}

double labFInverse(double f) {
    const double cube = f * f * f;
    return cube > kLinearLimit ? cube : (f - kSixteenOver116) * kInverseSlope;
}

}  // namespace

void ColorVec3::xyzToLab(const ColorVec3& xyz, const ColorVec3& white) {
    const double tx = xyz.x / white.x;
    const double ty = xyz.y / white.y;
    const double tz = xyz.z / white.z;
    const double fy = labF(ty);
    // The factor 100 under the root is undone by the 0.04 and 0.01 in labToXyz.
    x = ty > kLinearLimit ? 25.0 * std::cbrt(100.0 * ty) - 16.0 : 903.29 * ty;
    y = 500.0 * (labF(tx) - fy);
    z = 200.0 * (fy - labF(tz));
}

void ColorVec3::labToXyz(const ColorVec3& lab, const ColorVec3& white) {
    // q is the Y ratio the linear branch would give, so the same limit picks the branch: L* = 50
    // gives q = 0.055, the cubic one, and ty = 2.64 cubed / 100 = 0.184.
    const double q = lab.x * kInverseKappa;
    double ty = q;
    double fy = 7.787 * ty + kSixteenOver116;
    if (q > kLinearLimit) {
        const double c = (lab.x + 16.0) * 0.04;
        ty = c * c * c * 0.01;
        fy = std::cbrt(ty);
    }
    const double fx = fy + lab.y * 0.002;
    const double fz = fy - lab.z * 0.005;
    x = white.x * labFInverse(fx);
    y = white.y * ty;
    z = white.z * labFInverse(fz);
}

double powInverse(double x, double y) {
    if (x == 0.0) return 0.0;
    return std::pow(10.0, std::log10(x) / y);
}

}  // namespace JQ
