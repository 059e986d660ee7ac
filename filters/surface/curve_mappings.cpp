/*
 * Computes where each output pixel of a curved-surface mode takes its sample from. The radial
 * modes turn a pixel into an offset from the centre in a space where the ellipse is a circle,
 * change its distance or angle there, and undo the stretch afterwards. The quarter ripple, pipe
 * and raster functions return whole source positions instead. The functions keep no state, so
 * pixels may be computed in any order; offsets run from pixel to centre, which is why sources are
 * formed as centre minus offset.
 */
#include "filters/surface/curve_mappings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace curve {

namespace {

float curveSinDeg(float degrees) {
    return std::sin(degrees * kDegToRad);
}
float curveCosDeg(float degrees) {
    return std::cos(degrees * kDegToRad);
}
float curveTanDeg(float degrees) {
    return std::tan(degrees * kDegToRad);
}
// Pixels at the rim of the ellipse can lie a fraction beyond the radius (the inside test
// truncates the distance): the argument is held to -1..1 so they map to the rim, never to NaN.
float curveAsinDeg(float value) {
    return std::asin(std::clamp(value, -1.0f, 1.0f)) * kRadToDeg;
}

// A root that is 0 where rounding leaves the radicand below 0.
float curveRootOrZero(float radicand) {
    return radicand < 0 ? 0.0f : std::sqrt(radicand);
}

// Both signs leave the rim in place (l = 1 gives rho) and bend what lies between. Strength 100
// gives k = 90, so l = 0.5 becomes asin(0.5) / 90 = 30 / 90, a third of rho, and the middle is
// magnified. Strength -100 gives sin(45) = 0.71 rho, and the middle shrinks.
float sphereNormalDistance(int32_t strength, float rho, float l) {
    const float k = std::clamp(static_cast<float>(strength) * 0.9f, -90.0f, 90.0f);
    if (k > 0) {
        const float arc = curveAsinDeg(curveSinDeg(k) * l);
        return arc == 0 ? rho : rho * arc / k;
    }
    const float s = curveSinDeg(k);
    const float divisor = curveSinDeg(90.0f * s);
    return divisor == 0 ? rho : rho * curveSinDeg(90.0f * s * l) / divisor;
}

float sphereFishEyeDistance(int32_t strength, float rho, float l) {
    // Held one degree short of 90, where the tangent has its pole. At strength 100 and l = 0.5 the
    // result is tan(44.5) / tan(89), about 0.017 rho; strength -100 mirrors this to about 0.983
    // rho.
    const float a = std::clamp(static_cast<float>(strength) * 0.89f, -89.0f, 89.0f);
    const float tanA = curveTanDeg(a);
    if (tanA == 0) return 0;
    if (a > 0) return rho * curveTanDeg(l * a) / tanA;
    return rho - rho * curveTanDeg((1.0f - l) * a) / tanA;
}

float sphereFlatDistance(int32_t strength, float rho, float l) {
    const float k = static_cast<float>(strength) * 0.01f;
    if (k > 0) {
        // Beyond p the arcsine curve applies; inside it a straight line from the centre meets that
        // curve at l = p, so there is no step. Strength 50 gives p = 0.5 and a third of rho there,
        // hence a sixth at l = 0.25. At strength 100 p is 0, and since l > 0 the division by p is
        // not reached.
        const float p = 1.0f - k;
        if (l > p) return rho * curveAsinDeg(l) / 90.0f;
        return rho * (curveAsinDeg(p) / 90.0f) * l / p;
    }
    const float o = 1.0f + k;
    if (l > o) return rho * curveSinDeg(90.0f * l);
    return rho * curveSinDeg(90.0f * o) * l / o;
}

}  // namespace

RadialOffset normalisedOffset(int32_t x, int32_t y, int32_t rx, int32_t ry) {
    RadialOffset o;
    o.u = static_cast<float>(rx - x);
    o.v = static_cast<float>(ry - y);
    // The shorter axis is stretched to the longer one. With rx = 100 and ry = 50, pixel (100, 25)
    // has v = 25 * 2 = 50, so d = 50 against rho = 100. A half axis of 0 is left unscaled to avoid
    // dividing by it.
    if (rx > ry) {
        if (ry != 0) o.v *= static_cast<float>(rx) / static_cast<float>(ry);
        o.rho = static_cast<float>(rx);
    } else {
        if (rx != 0) o.u *= static_cast<float>(ry) / static_cast<float>(rx);
        o.rho = static_cast<float>(ry);
    }
    o.d = std::sqrt(o.u * o.u + o.v * o.v);
    return o;
}

void undoStretch(float& u, float& v, int32_t rx, int32_t ry) {
    // This comparison must stay the same as in normalisedOffset, or the wrong axis would be scaled
    // back.
    if (rx > ry) {
        if (rx != 0) v *= static_cast<float>(ry) / static_cast<float>(rx);
    } else if (ry != 0) {
        u *= static_cast<float>(rx) / static_cast<float>(ry);
    }
}

// Scales one component and recovers the other from t by Pythagoras, giving it the sign of its
// input. The root is held at 0 because rounding can make the scaled component slightly longer than
// t. u and v arrive by value, so a caller may pass the same variables as outputs, as
// quarterRippleSource does.
void radialRescale(float u, float v, float d, float t, float& outU, float& outV) {
    if (u >= v) {
        outU = u * t / d;
        const float other = curveRootOrZero(t * t - outU * outU);
        outV = v < 0 ? -other : other;
    } else {
        outV = v * t / d;
        const float other = curveRootOrZero(t * t - outV * outV);
        outU = u < 0 ? -other : other;
    }
}

Turn turnOf(float phiDegrees) {
    return {curveCosDeg(phiDegrees), curveSinDeg(phiDegrees)};
}

void rotateOffset(float u, float v, const Turn& t, float& outU, float& outV) {
    outU = u * t.c - v * t.s;
    outV = u * t.s + v * t.c;
}

float sphereDistance(int32_t type, int32_t strength, float rho, float l) {
    switch (type) {
        case kSphereFishEye:
            return sphereFishEyeDistance(strength, rho, l);
        case kSphereFlat:
            return sphereFlatDistance(strength, rho, l);
        default:
            return sphereNormalDistance(strength, rho, l);
    }
}

float rippleDistance(int32_t waves, int32_t strength, float d, float rho) {
    const float phase = static_cast<float>(waves) * 360.0f * d / rho;
    // The cosine fades the displacement to 0 at the rim, so the ripple joins the untouched
    // surroundings. With one wave, strength 10 and d = rho / 4, the sine is 1 and the cosine 0.92,
    // so the sample comes from 9.2 pixels nearer the centre.
    return d - curveSinDeg(phase) * static_cast<float>(strength) * curveCosDeg(90.0f * d / rho);
}

float swirlAngle(int32_t angle, float d, float rho) {
    if (rho == 0) return 0;
    // theta runs from 0 at the centre to 90 at the rim, so the turn runs from -angle to 0. Halfway
    // out theta is about 76.8, and an angle of 360 turns by only about -9.5 degrees: the twist
    // gathers near the centre.
    const float theta = 90.0f * (d + d * curveCosDeg(90.0f * d / rho)) / rho;
    return static_cast<float>(angle) * (curveSinDeg(theta) - 1.0f);
}

float zigzagAngle(int32_t angle, int32_t waves, float d, float rho) {
    if (rho == 0) return 0;
    // The sine is 0 at the centre and the cosine 0 at the rim, so neither moves. With one wave the
    // turn halfway out is 0.71 * angle.
    return static_cast<float>(angle) * curveSinDeg(static_cast<float>(waves) * 180.0f * d / rho) *
           curveCosDeg(90.0f * d / rho);
}

SourcePoint quarterRippleSource(int32_t x, int32_t y, int32_t width, int32_t height, int32_t corner,
                                int32_t waves, int32_t strength) {
    const bool right = corner == 1 || corner == 3;
    const bool bottom = corner == 2 || corner == 3;
    // The right and bottom centres lie at width and height, one past the last pixel, so only the
    // top-left corner can have a pixel at distance 0. Corner values outside 1 to 3 act as
    // top-left.
    const float cx = right ? static_cast<float>(width) : 0.0f;
    const float cy = bottom ? static_cast<float>(height) : 0.0f;
    // The diagonal of a square on the longer side bounds every pixel's distance. Unlike
    // rippleDistance there is no fade, so the full strength applies out to the far corner.
    const float reach = std::sqrt(2.0f) * static_cast<float>(std::max(width, height));
    float u = cx - static_cast<float>(x);
    float v = cy - static_cast<float>(y);
    const float d = std::sqrt(u * u + v * v);
    if (d != 0) {
        const float t = d - curveSinDeg(static_cast<float>(waves) * 360.0f * d / reach) *
                                static_cast<float>(strength);
        radialRescale(u, v, d, t, u, v);
    }
    return {boundedCoordinate(cx - u, static_cast<float>(x)),
            boundedCoordinate(cy - v, static_cast<float>(y))};
}

bool pipeSource(const PipeSettings& pipe, int32_t x, int32_t y, int32_t width, int32_t height,
                SourcePoint& out) {
    const bool across = pipe.direction == 1;
    const int32_t hw = width / 2;
    const int32_t hh = height / 2;
    // m is the offset across the bend, a the offset along the pipe's axis; the rest works on these
    // two for both directions.
    const int32_t m = across ? hw - x : hh - y;
    const int32_t a = across ? hh - y : hw - x;
    const int32_t half = across ? hw : hh;
    const float mf = static_cast<float>(m);
    float bent = 0;
    // Skipping m = 0 also avoids a division by 0: an extent of 1 has half = 0, and its single
    // pixel has m = 0.
    if (m != 0) {
        if (pipe.curvature >= 0) {
            const float rho = static_cast<float>(across ? width : height) * 0.5f;
            const float o = static_cast<float>(pipe.curvature) * 0.9f;
            const float arc = curveAsinDeg(curveSinDeg(o) * mf / rho);
            bent = arc == 0 ? mf : rho * arc / o;
        } else {
            const float rho = static_cast<float>(half);
            const float s = curveSinDeg(static_cast<float>(pipe.curvature) * 0.9f);
            const float divisor = curveSinDeg(90.0f * s);
            bent = divisor == 0 ? mf : rho * curveSinDeg(90.0f * s * mf / rho) / divisor;
        }
    }
    // The root is the height of a round pipe over this line, which scales the viewpoint's shift.
    // With half = 100, m = 60 and viewpoint 50 it is 80, so the source moves 40 pixels along the
    // axis; at m = 100 it does not move. The products are 64-bit because squares of large extents
    // exceed 32 bits.
    const int64_t radicand = int64_t{half} * half - int64_t{m} * m;
    const float root = radicand < 0 ? 0.0f : std::sqrt(static_cast<float>(radicand));
    const float along = static_cast<float>(a) - static_cast<float>(pipe.viewpoint) * 0.01f * root;
    SourcePoint p =
        across ? SourcePoint{static_cast<float>(hw) - bent, static_cast<float>(hh) - along}
               : SourcePoint{static_cast<float>(hw) - along, static_cast<float>(hh) - bent};
    // Written as a negated inside test so that a NaN coordinate is refused too. out keeps its old
    // value on this path.
    if (!(p.x >= 0 && p.x < static_cast<float>(width) && p.y >= 0 &&
          p.y < static_cast<float>(height)))
        return false;
    if (pipe.curvature >= 0) {
        // reach is the largest shift the viewpoint causes. A source within that distance of the
        // end the shift leaves behind is replaced by the pixel's own position; with half = 100 and
        // viewpoint 50 these are sources below 50.
        const int64_t reach = int64_t{half} * std::abs(int64_t{pipe.viewpoint}) / 100;
        const double s = across ? p.y : p.x;
        const double limit = across ? height : width;
        const double e = static_cast<double>(reach);
        if ((pipe.viewpoint > 0 && s < e) || (pipe.viewpoint <= 0 && s + e > limit))
            p = {static_cast<float>(x), static_cast<float>(y)};
    }
    out = p;
    return true;
}

int64_t rasterAmplitude(int32_t extent, int32_t widthPercent) {
    // The percentage is divided by 3 in integers first: 50 gives 16, so an extent of 200 yields
    // 32, and percentages below 3 yield 0.
    return int64_t{extent} * (widthPercent / 3) / 100;
}

SourcePoint rasterSource(const RasterSettings& raster, int32_t x, int32_t y, int32_t width,
                         int32_t height, int64_t ampV, int64_t ampH) {
    return rasterSourceInRow(raster, x, y, width, height, ampV, ampH,
                             rasterRowWave(raster, y, height));
}

float rasterRowWave(const RasterSettings& raster, int32_t y, int32_t height) {
    if (!(raster.waveFlags & 1)) return 0;
    return curveSinDeg(static_cast<float>(raster.verticalCount) * static_cast<float>(y) * 180.0f /
                       static_cast<float>(height));
}

SourcePoint rasterSourceInRow(const RasterSettings& raster, int32_t x, int32_t y, int32_t width,
                              int32_t height, int64_t ampV, int64_t ampH, float rowWave) {
    SourcePoint p{static_cast<float>(x), static_cast<float>(y)};
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    if (raster.waveFlags & 1) {
        const auto av = static_cast<float>(ampV);
        // The row is stretched to w + 2av and then shifted by the wave. With w = 100 and av = 10,
        // x = 0 lands at -10 when the wave is 0, and at -20 or 0 at its extremes.
        p.x = static_cast<float>(x) * (w + 2.0f * av) / w - (av + av * rowWave);
    }
    if (raster.waveFlags & 2) {
        const auto ah = static_cast<float>(ampH);
        const float wave =
            curveSinDeg(static_cast<float>(raster.horizontalCount) * p.x * 180.0f / w);
        p.y = static_cast<float>(y) * (h + 2.0f * ah) / h - (ah + ah * wave);
    }
    return p;
}

SourcePoint wrapInside(SourcePoint p, int32_t width, int32_t height) {
    const auto wrapOne = [](float v, int32_t extent) {
        const auto e = static_cast<float>(extent);
        if (!std::isfinite(v)) return 0.0f;
        float r = std::fmod(v, e);
        if (r < 0) r += e;
        // Adding e to a tiny negative remainder can round up to e itself, which is outside;
        // position 0 is its equivalent.
        return r >= e ? 0.0f : r;
    };
    return {wrapOne(p.x, width), wrapOne(p.y, height)};
}

SourcePoint clampInside(SourcePoint p, int32_t width, int32_t height) {
    const auto clampOne = [](float v, int32_t extent) {
        if (std::isnan(v)) return 0.0f;
        // The extent must be at least 1, since clamp needs its lower bound not above the upper
        // one. Infinities go to the edges.
        return std::clamp(v, 0.0f, static_cast<float>(extent - 1));
    };
    return {clampOne(p.x, width), clampOne(p.y, height)};
}

float boundedCoordinate(float v, float fallback) {
    constexpr float kLimit = 16777216.0f;
    // Tested before the clamp, which would pass a NaN through because its comparisons are all
    // false.
    if (std::isnan(v)) return fallback;
    return std::clamp(v, -kLimit, kLimit);
}

}  // namespace curve
