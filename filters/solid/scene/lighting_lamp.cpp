/*
 * Works out a lamp's geometry from its record values and evaluates its light at single picture
 * points. The constructor fills the derived fields that suit the lamp's kind, and lightAt picks
 * the matching formula, which reads them without changing the lamp. Changing position, tilt,
 * azimuth or spread afterwards does not update the derived fields, so a changed lamp has to be
 * constructed anew.
 */
#include "filters/solid/scene/lighting_lamp.h"

#include <algorithm>
#include <cmath>

#include "filters/solid/scene/scene_vector_ops.h"

namespace {

constexpr double kLightingRadians = 0.017453292519943295;
// The parallel beam opens 22.5 degrees to either side of its axis; angles stop short of 90 so
// the tangent stays finite.
constexpr double kBeamHalfOpening = 22.5;
constexpr double kBeamAngleLimit = 89.99999;
// The parallel beam's soft edge, in pixels, and its slope per pixel.
constexpr float kBeamEdge = 2.5f;
constexpr float kBeamEdgeSlope = 0.4f;

// The distance of (X, Y) from the line through a and b and from its parallel through c, and
// whether the point lies between the two lines.
bool lightingInStrip(LightingPoint a, LightingPoint b, LightingPoint c, float X, float Y,
                     float& nearest) {
    // Lines whose ends differ by at most one pixel in x are taken as vertical below, since their
    // slope would be huge or infinite.
    if (std::fabs(b.x - a.x) > 1.0f) {
        const float u = (b.y - a.y) / (b.x - a.x);
        const float w = a.y - a.x * u;
        const float j = c.y - c.x * u;
        const float norm = std::sqrt(u * u + 1.0f);
        // The difference in y divided by sqrt(u * u + 1) is the perpendicular distance: for slope
        // 1, a point 2 above the line is about 1.41 away. The minimum also keeps distances from
        // earlier calls.
        nearest = std::min(nearest, std::fabs(u * X + w - Y) / norm);
        nearest = std::min(nearest, std::fabs(u * X + j - Y) / norm);
        // The point is between the lines when it is on or below one and above the other, whichever
        // of the two is higher.
        return (u * X + w >= Y) != (u * X + j >= Y);
    }
    nearest = std::min(nearest, std::fabs(X - a.x));
    nearest = std::min(nearest, std::fabs(X - c.x));
    // Works for either order of the lines: with a.x = 0 and c.x = 10, X = 5 gives true against
    // false and is inside, while X = 11 gives true against true and is outside.
    return (a.x < X) != (X > c.x);
}

}  // namespace

LightingConeTable lightingConeTable() {
    LightingConeTable table{};
    for (int i = 0; i <= 97; ++i) {
        // Entry 99 would be 1.00001 without the clamp. The curve ends at i = 97, where entry 2 is
        // about 0.0145.
        const double v = std::exp(-0.00045 * i * i) + 0.00001;
        table[static_cast<size_t>(99 - i)] = static_cast<float>(std::clamp(v, 0.0, 1.0));
    }
    return table;
}

LightingLamp::LightingLamp(int32_t k, Vector3 p, float t, float a, float i, RGB48 c, float s,
                           float e)
    : position(p), kind(k), tilt(t), azimuth(a), intensity(i), colour(c), spread(s), exponent(e) {
    colourFactors = {c.r * kWordScale, c.g * kWordScale, c.b * kWordScale};
    colourWords = c;
    const double tr = tilt * kLightingRadians, ar = azimuth * kLightingRadians;
    // A tilt of 0 gives (0, 0, 1), straight at the picture from a lamp at negative z; the azimuth
    // turns the sideways part from +y towards +x.
    direction = sceneNormalized({static_cast<float>(std::sin(tr) * std::sin(ar)),
                                 static_cast<float>(std::sin(tr) * std::cos(ar)),
                                 static_cast<float>(std::cos(tr))});
    // Where the axis meets the picture plane.
    const float m = largestCoordinate();
    // An axis parallel to the picture, or a lamp at the origin, has no such point and aim stays
    // (0, 0). The factor m cancels out: from (0, 0, -100), tilt 45 and azimuth 90 aim at (100, 0).
    if (m * direction.z != 0.0f) {
        const float s0 = -position.z / (m * direction.z);
        aim = {position.x + s0 * m * direction.x, position.y + s0 * m * direction.y};
    }
    if (kind == kLightingSpot) {
        // Full light reaches out to 90 percent of the half angle. A cone of 60 degrees has its
        // limits at 27 and 30 degrees, cosines of about 0.891 and 0.866; the inner cosine is the
        // larger one.
        innerCosine = static_cast<float>(std::cos(0.9 * spread / 2.0 * kLightingRadians));
        outerCosine = static_cast<float>(std::cos(spread / 2.0 * kLightingRadians));
    } else if (kind == kLightingParallel) {
        std::array<float, 2> offsets{};
        for (size_t n = 0; n < 2; ++n) {
            // The two ends of the lit strip, measured from the lamp's foot along the azimuth. A
            // height of 100 and a tilt of 0 give about -41.4 and 41.4.
            const double angle = std::clamp(tilt + (n == 0 ? -kBeamHalfOpening : kBeamHalfOpening),
                                            -kBeamAngleLimit, kBeamAngleLimit);
            const double r = angle * kLightingRadians;
            // A lamp at the origin hits the origin: no offset from itself.
            offsets[n] =
                m * std::cos(r) != 0.0 ? static_cast<float>(-position.z * std::tan(r)) : 0.0f;
        }
        const float half = spread / 2.0f;
        // The corners run around the rectangle; parallelLight relies on 0-1 and 0-3 being adjacent
        // sides.
        const std::array<LightingPoint, 4> corners{
            LightingPoint{-half, offsets[0]}, LightingPoint{half, offsets[0]},
            LightingPoint{half, offsets[1]}, LightingPoint{-half, offsets[1]}};
        const float ca = static_cast<float>(std::cos(ar)), sa = static_cast<float>(std::sin(ar));
        for (size_t n = 0; n < 4; ++n) {
            const auto [u, v] = corners[n];
            // Turns the rectangle clockwise by the azimuth: at 90 degrees its length v runs along
            // +x.
            footprint[n] = {position.x + u * ca + v * sa, position.y - u * sa + v * ca};
        }
        boxMinX = boxMaxX = footprint[0].x;
        boxMinY = boxMaxY = footprint[0].y;
        for (const auto& q : footprint) {
            boxMinX = std::min(boxMinX, q.x), boxMaxX = std::max(boxMaxX, q.x);
            boxMinY = std::min(boxMinY, q.y), boxMaxY = std::max(boxMaxY, q.y);
        }
    }
}

// The height is negated to put the lamp in front of the plane z = 0, and an intensity of 30
// percent becomes about 0.3.
LightingLamp LightingLamp::fromSource(const LightingSource& s, bool ambient) {
    const float spread = ambient || s.kind == kLightingSpot ? static_cast<float>(s.wingAngle)
                                                            : static_cast<float>(s.widthPixels);
    return LightingLamp(
        s.kind,
        {static_cast<float>(s.posX), static_cast<float>(s.posY), -static_cast<float>(s.posZ)},
        s.tilt, s.azimuth, static_cast<float>(s.intensity) * kPercent,
        RGB48(s.colour[0], s.colour[1], s.colour[2]), spread, 1.0f);
}

float LightingLamp::largestCoordinate() const {
    return std::max({std::fabs(position.x), std::fabs(position.y), std::fabs(position.z)});
}

float LightingLamp::lightAt(float X, float Y, const LightingConeTable& table) const {
    switch (kind) {
        case kLightingSpot:
            return spotLight(X, Y, table);
        case kLightingParallel:
            return parallelLight(X, Y);
        case kLightingPoint:
            return pointLight(X, Y);
        default:
            return 0.0f;
    }
}

// Compares the cosine t between the ray and the axis with the cone's limits. Intensity is constant
// up to the aim point's distance and falls with the square beyond it: twice as far gives a
// quarter.
float LightingLamp::spotLight(float X, float Y, const LightingConeTable& table) const {
    const Vector3 v{X - position.x, Y - position.y, -position.z};
    const float d = std::sqrt(sceneDot(v, v));
    const float t = sceneDot(d != 0.0f ? sceneScale(v, 1.0f / d) : v, direction);
    float light = intensity;
    const float ax = aim.x - position.x, ay = aim.y - position.y;
    const float aimDistance = std::sqrt(position.z * position.z + ax * ax + ay * ay);
    if (d > aimDistance) {
        const float q = aimDistance / d;
        light *= q * q;
    }
    if (t > innerCosine) return light;
    // After both tests t lies above the outer and not above the inner cosine, so the division
    // below has a positive divisor even for very narrow cones.
    if (!(t > outerCosine)) return 0.0f;
    // Maps the soft edge onto the table and interpolates between two entries. Halfway between the
    // cosines w is 50, and entry 50 gives about 0.34 of the light. The upper clamp and the min
    // keep both indices within 99.
    const float w =
        std::clamp((t - outerCosine) / (innerCosine - outerCosine) * 100.0f, 0.0f, 99.0f);
    const auto k = static_cast<size_t>(w);
    const float f = w - static_cast<float>(k);
    return light * ((1.0f - f) * table[k] + f * table[std::min<size_t>(k + 1, 99)]);
}

// The box rejects most far points cheaply. The two strips then share nearest, which ends as the
// distance to the closest of the four sides; 1 pixel inside gives 0.4 of the intensity.
float LightingLamp::parallelLight(float X, float Y) const {
    if (X < boxMinX || X > boxMaxX || Y < boxMinY || Y > boxMaxY) return 0.0f;
    float nearest = 100000.0f;
    const bool across = lightingInStrip(footprint[0], footprint[1], footprint[2], X, Y, nearest);
    const bool along = lightingInStrip(footprint[0], footprint[3], footprint[1], X, Y, nearest);
    if (!(across && along)) return 0.0f;
    return nearest >= kBeamEdge ? intensity : intensity * kBeamEdgeSlope * nearest;
}

float LightingLamp::pointLight(float X, float Y) const {
    const float m = largestCoordinate();
    // A lamp at the origin has no distance scale: it gives no light.
    if (m == 0.0f) return 0.0f;
    const Vector3 v{X - position.x, Y - position.y, -position.z};
    const float d = std::sqrt(sceneDot(v, v));
    // The lamp's largest coordinate is the unit of distance: with exponent 1 the light equals
    // intensity at d = m, is half at 2 m and grows above intensity when nearer.
    return intensity / std::pow(d / m, exponent);
}
