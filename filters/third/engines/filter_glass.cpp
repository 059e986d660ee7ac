/*
 * Computes, for each pixel of the area, the position its colour is taken from; the render loop in
 * the base class does the sampling and holds positions inside the area. glassMap holds the
 * formulas of all the glass types and depends only on its arguments. prepareMap records the area's
 * size and, for the sphere glass, tabulates the scale of one cell, which mapPoint then uses in
 * place of glassMap. The settings must therefore stay unchanged between prepareMap and the last
 * mapPoint of a run.
 */
#include "filters/third/engines/filter_glass.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// This is 3.1415927 / 180, the same rounded pi as in kGlassDegrees.
constexpr double kGlassRadians = 0.01745329277777778;
constexpr double kGlassDegrees = 180 / 3.1415927;
// Marks a place of the sphere cell outside the sphere (the scales themselves are finite).
constexpr float kGlassOutsideLens = std::numeric_limits<float>::infinity();

double glassSin(double degrees) {
    return std::sin(degrees * kGlassRadians);
}
double glassCos(double degrees) {
    return std::cos(degrees * kGlassRadians);
}

// Single-precision sine of degrees, as the wavy glass's partial sums are held.
float glassSinF(float degrees) {
    return static_cast<float>(std::sin(double(degrees) * kGlassRadians));
}

// A triangle wave with a period of 360 degrees: 0 gives 0, 45 gives 0.5, 90 gives 1, 180 gives 0
// and 270 gives -1. It expects phi of 0 or more, which the sums in case 6 keep to; a negative
// phase has a negative q and would miss the falling branches.
float glassTriangle(float phi) {
    phi = phi - 360.0f * std::trunc(phi * (1.0f / 360.0f));
    const int32_t q = static_cast<int32_t>(phi * (1.0f / 90.0f)) % 4;
    if (q == 1 || q == 2) return (180.0f - phi) / 90.0f;
    if (q == 3) return (phi - 360.0f) / 90.0f;
    return phi / 90.0f;
}

}  // namespace

GlassSettings GlassSettings::clamped(int32_t type, int32_t v1, int32_t v2, int32_t v3, int32_t v4) {
    GlassSettings s;
    s.glassType = std::clamp(type, 0, 8);
    // The limits below follow the clamped type: type 12 becomes 8, so a value1 of 70 is then cut
    // to 50.
    const int32_t t = s.glassType;
    // The minimum of 10 for the cell types keeps the block border s / 10 at one pixel or more, and
    // glassMap divides by it.
    s.value1 = t <= 4 ? std::clamp(v1, 10, 400)
                      : (t == 8 ? std::clamp(v1, 2, 50) : std::clamp(v1, 1, 100));
    if (t == 3)
        s.value2 = std::clamp(v2, -360, 360);
    else if (t == 4)
        s.value2 = std::clamp(v2, -180, 180);
    else if (t >= 2)
        s.value2 = std::clamp(v2, 1, 100);
    else
        s.value2 = v2;  // the block types do not read it
    s.value3 = t == 3 || t == 4 ? std::clamp(v3, 1, 10) : v3;
    s.value4 = t == 4 ? std::clamp(v4, 1, 10) : v4;
    return s;
}

DisplacePoint FilterGlass::glassMap(const GlassSettings& g, int32_t width, int32_t height,
                                    int32_t x, int32_t y) {
    // The cell is worked out before the type is looked at, so s must not be 0 even for the wavy
    // glasses.
    const int32_t s = g.value1;
    const int32_t m = g.value2;
    const double c = s * 0.5;
    // The centre of the pixel's cell: with s = 50, x = 130 lies in cell 2, so cx is 125 and dx is
    // 5.
    const double cx = s * (x / s) + c, cy = s * (y / s) + c;
    const double dx = x - cx, dy = y - cy;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Corners of a cell beyond the lens circle take their colour from a quarter further out: 20
    // from the centre reads at 25.
    const DisplacePoint outside{static_cast<float>(x + 0.25 * dx),
                                static_cast<float>(y + 0.25 * dy)};
    switch (g.glassType) {
        case 0: {
            const int32_t z = s / 10;
            const int32_t xr = x % s, yr = y % s;
            // With s = 50 the border z is 5 and the inside covers places 6 to 44, where the source
            // lies one and a half times as far from the centre.
            if (xr > z && yr > z && s - xr > z && s - yr > z)
                return {static_cast<float>(x + dx * 0.5), static_cast<float>(y + dy * 0.5)};
            // a runs across the border and b along it. The sine makes one full turn over the
            // border's width and is zero where the border meets the inside; the shift grows with
            // the distance of b from that side's end. For s = 50, a = 2 and b = 0, it is 5 *
            // sin(216°), about -2.9.
            const auto edge = [z](int32_t a, int32_t b, int32_t size) -> double {
                if (size - a <= z)
                    return z * glassSin(double(z + a - size) * 360 / z) * double(z + b - size) / z;
                if (a <= z) return z * glassSin(double(z - a) * 360 / z) * double(z - b) / z;
                return 0;
            };
            const auto shiftY = static_cast<float>(edge(xr, yr, s));
            // The arguments swap: the upper and lower borders move x, the left and right ones move
            // y, and a corner moves both.
            return {static_cast<float>(x + edge(yr, xr, s)), static_cast<float>(y + shiftY)};
        }
        case 1:
            // The source is twice as far from the centre, so a cell shows a region two cells wide
            // at half size.
            return {static_cast<float>(x + dx), static_cast<float>(y + dy)};
        case 2: {
            if (d > c) return outside;
            // m2 runs from 5 at m = 1 to 90 at m = 100. At 90 the scale reaches 1 on the rim, so
            // the lens joins its surroundings there, and halfway out it is 30 / 90. The test above
            // keeps asin's argument within 1. prepareMap repeats this formula, so the two must
            // change together.
            const int32_t m2 = 5 - static_cast<int32_t>(m * -0.85);
            const float k = static_cast<float>(std::asin(d / c) * kGlassDegrees) / float(m2);
            return {static_cast<float>(cx + k * dx), static_cast<float>(cy + k * dy)};
        }
        case 3: {
            if (d > c) return outside;
            // Degrees clockwise from straight up, which is why sine goes with x and the negated
            // cosine with y below.
            double phi = std::atan2(x - cx, cy - y) * kGlassDegrees;
            if (phi < 0) phi += 360;
            const auto r = static_cast<float>(d * g.value3);
            // The twist is m at the centre and fades evenly to 0 at the rim: m = 180 turns a point
            // halfway out by 90 degrees.
            const double theta = m - d * m / c + phi;
            return {static_cast<float>(cx + r * glassSin(theta)),
                    static_cast<float>(cy - r * glassCos(theta))};
        }
        case 4: {
            if (d > c) return outside;
            // The twist swings through value4 half waves from centre to rim, and the cosine fades
            // it to 0 at the rim. The point is then rotated by theta and scaled by value3.
            const double theta = m * glassSin(d * (g.value4 * 180.0) / c) * glassCos(d * 90 / c) *
                                 0.01745292611111111;
            const double p3 = g.value3;
            return {
                static_cast<float>(cx + (std::cos(theta) * p3 * dx - std::sin(theta) * p3 * dy)),
                static_cast<float>(cy + (std::cos(theta) * p3 * dy + std::sin(theta) * p3 * dx))};
        }
        case 5: {
            const auto gf = float(s), mf = float(m), fx = float(x), fy = float(y);
            // Waves from points a million pixels away cross the area as almost straight fronts.
            // Floats near 1.4 million step by an eighth, so this rounding shapes the pattern and
            // double arithmetic would draw another one.
            const float far = 1000000.0f;
            const auto hw = float(width / 2), hh = float(height / 2);
            const float e =
                mf * glassSinF(gf * std::sqrt((fy - far) * (fy - far) + (fx - far) * (fx - far)));
            const float sy =
                fy + (e + mf * glassSinF(gf * std::sqrt((fy - far) * (fy - far) + hw * hw)) -
                      mf * glassSinF(gf * std::sqrt((fy + far) * (fy + far) + hw * hw)));
            const float sx =
                fx + (e + mf * glassSinF(gf * std::sqrt((fx - far) * (fx - far) + hh * hh)) -
                      mf * glassSinF(gf * std::sqrt(hh * hh + (fx + far) * (fx + far))));
            return {sx, sy};
        }
        case 6: {
            const float p = float(s) * 0.5f;
            // Four waves along the two diagonals, each within -1 and 1; both axes get the same
            // shift, at most 2 * m.
            const float sum = glassTriangle(float(x + y) * p) +
                              glassTriangle(float(width + y - x) * p) +
                              glassTriangle(float(height + x - y) * p) +
                              glassTriangle(float(width + height - x - y) * p);
            const float half = float(m) * 0.5f;
            return {float(x) + half * sum, float(y) + half * sum};
        }
        case 7: {
            // Densities 87..100 would give rings of radius 0: at least 1.
            const int32_t r = std::max(1, (101 - s) / 15);
            // The angle is the squared distance in units of r, so rings narrow outwards: with r =
            // 3 the first turn ends about 57 pixels out, the second about 80.
            const double u = double(y - height / 2) / r, w = double(x - width / 2) / r;
            const double angle = u * u + w * w;
            return {static_cast<float>(x + m * 0.5 * glassCos(angle)),
                    static_cast<float>(y + m * 0.5 * glassSin(angle))};
        }
        default: {
            double u = std::atan2(double(x - width / 2), double(y - height / 2)) * kGlassDegrees;
            if (u < 0) u += 360;
            // The shift circles s times per turn around the area's centre; as s is whole, the
            // pattern closes without a seam at 0 degrees.
            const double angle = u * s;
            return {static_cast<float>(x + m * glassCos(angle)),
                    static_cast<float>(y + m * glassSin(angle))};
        }
    }
}

void FilterGlass::prepareMap(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    // An empty table tells mapPoint to use glassMap, so one left from an earlier run must go
    // before the type is tested.
    lensScale_.clear();
    if (settings.glassType != 2 || settings.value1 < 1) return;
    // The sphere's scale depends only on the place inside the cell: once per place.
    const int32_t s = settings.value1;
    const double c = s * 0.5;
    const int32_t m2 = 5 - static_cast<int32_t>(settings.value2 * -0.85);
    lensScale_.resize(size_t(s) * size_t(s));
    for (int32_t yr = 0; yr < s; ++yr)
        for (int32_t xr = 0; xr < s; ++xr) {
            const double dx = xr - c, dy = yr - c;
            const double d = std::sqrt(dx * dx + dy * dy);
            lensScale_[size_t(yr) * size_t(s) + size_t(xr)] =
                d > c ? kGlassOutsideLens
                      : static_cast<float>(std::asin(d / c) * kGlassDegrees) / float(m2);
        }
}

DisplacePoint FilterGlass::mapPoint(int32_t x, int32_t y) const {
    // The table branch below has to give what glassMap gives for type 2, including the quarter
    // push outside the lens.
    if (lensScale_.empty()) return glassMap(settings, width_, height_, x, y);
    const int32_t s = settings.value1;
    const double c = s * 0.5;
    const double cx = s * (x / s) + c, cy = s * (y / s) + c;
    const double dx = x - cx, dy = y - cy;
    const float k = lensScale_[size_t(y % s) * size_t(s) + size_t(x % s)];
    if (k == kGlassOutsideLens)
        return {static_cast<float>(x + 0.25 * dx), static_cast<float>(y + 0.25 * dy)};
    return {static_cast<float>(cx + k * dx), static_cast<float>(cy + k * dy)};
}
