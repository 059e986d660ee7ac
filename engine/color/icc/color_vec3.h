#pragma once
// Three doubles: X, Y, Z; or L*, a*, b*; or working R, G, B in 0 .. 1. The CIE conversions take
// the white point by reference and write the result into this.

namespace JQ {

struct ColorVec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    // CIE L*a*b* of xyz against white; white itself gives L* = 100.0397, not exactly 100.
    void xyzToLab(const ColorVec3& xyz, const ColorVec3& white);
    // XYZ of lab against white.
    void labToXyz(const ColorVec3& lab, const ColorVec3& white);
};

// x raised to 1 / y as 10^(log10(x) / y); 0 for x = 0; not a number for a negative x.
double powInverse(double x, double y);

}  // namespace JQ
