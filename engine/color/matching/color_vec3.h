#pragma once
// Three doubles: CIE XYZ, CIE L*a*b*, or working-space R, G, B in 0 .. 1, and the conversions
// between them that the grid builders and the profile reader share.

namespace JQ {

struct ColorVec3 {
    double x = 0;
    double y = 0;
    double z = 0;

    // L*a*b* of an XYZ colour against a white point (white itself gives L* = 100.0397).
    static ColorVec3 xyzToLab(const ColorVec3& xyz, const ColorVec3& white);
    static ColorVec3 labToXyz(const ColorVec3& lab, const ColorVec3& white);
    // Working RGB (gamma 2.2 over the working primaries) to XYZ and back; the way back clamps
    // each channel to 0 .. 1 before the gamma.
    static ColorVec3 workingRgbToXyz(const ColorVec3& rgb);
    static ColorVec3 xyzToWorkingRgb(const ColorVec3& xyz);
};

// x to the power 1 / y as 10^(log10(x) / y); 0 for x = 0; not a number for a negative x.
double powInverse(double x, double y);

}  // namespace JQ
