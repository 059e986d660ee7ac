/*
 * Computes the colour of one gradation pixel at a time from the stops, the kind and two
 * parameters. colorAt is the entry: it refreshes the cached size that xFraction and yFraction
 * divide by, checks the stop count and hands over to the method for the kind. Four-corner kinds
 * blend in RGB, along hue paths or at random, the two-colour kinds turn a sweep around the centre
 * by an angle of their own, and the multi-colour kind projects the pixel onto a slanted run of
 * stops.
 */
#include "tools/params/gradation/tool_gradation.h"

#include <algorithm>
#include <cmath>

#include "engine/pinsel/pinsel_random.h"
#include "engine/storage/ramp/color_hsv.h"

namespace JQ {

namespace {

constexpr double gradPi = 3.1415927;

uint16_t gradClampSample(double v) {
    // NaN fails both comparisons and its cast to an integer is undefined, so it is caught first.
    if (std::isnan(v) || v <= 0) return 0;
    if (v >= 65535.0) return 65535;
    return static_cast<uint16_t>(v);
}

GradationRgb gradClampAll(double r, double g, double b) {
    return {gradClampSample(r), gradClampSample(g), gradClampSample(b)};
}

GradationRgb gradStopRgb(const GradationStop& s) {
    return {s.red, s.green, s.blue};
}

// The hue route along one edge: start hue and signed change.
struct GradHuePath {
    float start;
    float change;
};

// Shorter arc between two coloured corners; a grey corner takes the other's hue and no change.
// Reversed, the hue runs the long way round (a grey corner a full turn).
GradHuePath gradHuePath(float hueA, bool greyA, float hueB, bool greyB, bool reverse) {
    GradHuePath path{hueA, 0};
    const bool grey = greyA || greyB;
    if (!grey) {
        const float diff = hueB - hueA;
        const float mag = std::fabs(diff);
        if (mag < 180) {
            path.change = diff;
        } else {
            // Across the 0 mark the sign turns: from 350 to 10 diff is -340, so the change is +20
            // and the hue runs on to 370, which the callers wrap.
            path.change = diff > 0 ? -(360 - mag) : 360 - mag;
        }
    } else if (greyA) {
        path.start = hueB;
    }
    if (reverse) {
        if (grey) {
            path.change = 360;
        } else {
            // The rest of the circle in the other direction: +20 becomes -340. Equal hues, with
            // change 0, make a full turn.
            path.change = path.change > 0 ? path.change - 360 : path.change + 360;
        }
    }
    return path;
}

std::array<double, 3> gradHsvToRgb(ColorHSV c) {
    c.normalizeHue();
    c.clampSaturation();
    c.value = std::clamp(c.value, 0.0f, 100.0f);
    const float h6 = c.hue * 0.016666668f;
    const double full = 65535;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int32_t>(h6)) {
        case 0:
            r = full, g = h6 * full, b = 0;
            break;
        case 1:
            r = (2 - h6) * full, g = full, b = 0;
            break;
        case 2:
            r = 0, g = full, b = (h6 - 2) * full;
            break;
        case 3:
            r = 0, g = (4 - h6) * full, b = full;
            break;
        case 4:
            r = (h6 - 4) * full, g = 0, b = full;
            break;
        default:
            r = full, g = 0, b = (6 - h6) * full;
            break;
    }
    // Each channel is first moved towards white by the missing saturation, then scaled by value:
    // at saturation 50 and value 100 a channel of 0 becomes 32767.5 + 0.5 = 32768.
    const double grey = 1 - c.saturation * 0.01;
    const double scale = c.value * 0.01;
    auto channel = [&](double v) { return std::trunc((v + (full - v) * grey) * scale + 0.5); };
    return {channel(r), channel(g), channel(b)};
}

}  // namespace

// luma is a weighted mean whose weights sum to 256, so equal channels give exactly their own value
// and chroma 0, which colorFourHls uses to spot greys. Hue is the angle of the red and blue
// differences from luma, 0 towards blue and 9000 towards red.
Lch16 rgbToLch16(uint16_t red, uint16_t green, uint16_t blue) {
    Lch16 out;
    out.luma = (76 * red + 151 * green + 29 * blue) / 256;
    const double dr = (red - out.luma) / 65535.0;
    const double db = (blue - out.luma) / 65535.0;
    out.chroma = static_cast<int32_t>(std::sqrt(dr * dr + db * db) * 65535);
    int32_t hue = static_cast<int32_t>(
        std::atan2(static_cast<double>(red - out.luma), static_cast<double>(blue - out.luma)) *
        180 / 3.141592653589 * 100);
    hue %= 36000;
    if (hue < 0) hue += 36000;
    out.hue = hue;
    return out;
}

// Red and blue get their differences from luma back from the angle, and green is moved the
// opposite way so that luma stays roughly the same.
GradationRgb lchToRgb16(int32_t hue, int32_t luma, int32_t chroma) {
    const double angle = hue * 3.141592653589 / 18000;
    const int64_t c1 = static_cast<int64_t>(chroma * std::sin(angle));
    const int64_t c2 = static_cast<int64_t>(chroma * std::cos(angle));
    auto clamp16 = [](int64_t v) {
        return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 65535));
    };
    return {clamp16(luma + c1), clamp16(luma - (130 * c1 + 47 * c2) / 256), clamp16(luma + c2)};
}

float ToolGradation::xFraction(int32_t x) const {
    return widthLess1_ > 0 ? static_cast<float>(x) / widthLess1_ : 0.0f;
}

float ToolGradation::yFraction(int32_t y) const {
    return heightLess1_ > 0 ? static_cast<float>(y) / heightLess1_ : 0.0f;
}

GradationRgb ToolGradation::colorAt(int32_t x, int32_t y) {
    widthLess1_ = static_cast<float>(width - 1);
    heightLess1_ = static_cast<float>(height - 1);
    // The order of the kind values matters: kinds up to kindNoise read stops[0] to stops[3], the
    // later ones need two. Too few stops or an unknown kind gives black.
    const size_t need = kind <= kindNoise ? 4 : 2;
    if (kind < kindRgb || kind > kindMulti || stops.size() < need) return {0, 0, 0};
    switch (kind) {
        case kindRgb:
            return colorFourRgb(x, y);
        case kindHsv1:
            return colorFourHsv(x, y, false);
        case kindHsv2:
            return colorFourHsv(x, y, true);
        case kindHls1:
            return colorFourHls(x, y, false);
        case kindHls2:
            return colorFourHls(x, y, true);
        case kindNoise:
            return colorNoise();
        case kindSwirl:
            return colorSwirl(x, y);
        case kindReversedSwirl:
            return colorReversedSwirl(x, y);
        case kindCircle:
            return colorCircle(x, y);
        case kindSine:
            return colorSine(x, y);
        default:
            return colorMulti(x, y);
    }
}

GradationRgb ToolGradation::colorFourRgb(int32_t x, int32_t y) const {
    const float xf = xFraction(x), yf = yFraction(y);
    // Stops 0 to 3 are top left, top right, bottom left and bottom right, and the weights sum to
    // 1: xf 0.25 and yf 0.5 give 0.375, 0.125, 0.375 and 0.125.
    const float w0 = (1 - xf) * (1 - yf), w1 = xf * (1 - yf), w2 = (1 - xf) * yf, w3 = xf * yf;
    auto blend = [&](uint16_t GradationStop::*c) {
        return std::trunc(stops[0].*c * w0 + stops[1].*c * w1 + stops[2].*c * w2 +
                          stops[3].*c * w3);
    };
    return gradClampAll(blend(&GradationStop::red), blend(&GradationStop::green),
                        blend(&GradationStop::blue));
}

// Colours the four edges along their hue paths, then averages the top-to-bottom blend with the
// left-to-right blend. At a corner both blends meet in that stop's colour.
GradationRgb ToolGradation::colorFourHsv(int32_t x, int32_t y, bool reverse) const {
    const float xf = xFraction(x), yf = yFraction(y);
    ColorHSV c[4];
    for (int i = 0; i < 4; ++i) c[i] = rgbToHsvFloat(stops[i].red, stops[i].green, stops[i].blue);
    auto edge = [&](int a, int b, float t) {
        const GradHuePath path =
            gradHuePath(c[a].hue, c[a].saturation == 0, c[b].hue, c[b].saturation == 0, reverse);
        ColorHSV e;
        e.hue = path.start + path.change * t;
        e.saturation = c[a].saturation + (c[b].saturation - c[a].saturation) * t;
        e.value = c[a].value + (c[b].value - c[a].value) * t;
        return gradHsvToRgb(e);
    };
    const auto top = edge(0, 1, xf), bottom = edge(2, 3, xf);
    const auto left = edge(0, 2, yf), right = edge(1, 3, yf);
    double out[3];
    for (int i = 0; i < 3; ++i) {
        const double vertical = std::trunc(top[i] * (1 - yf) + bottom[i] * yf);
        out[i] = std::trunc((vertical + left[i] * (1 - xf) + right[i] * xf) * 0.5);
    }
    return gradClampAll(out[0], out[1], out[2]);
}

GradationRgb ToolGradation::colorFourHls(int32_t x, int32_t y, bool reverse) const {
    const float xf = xFraction(x), yf = yFraction(y);
    Lch16 c[4];
    for (int i = 0; i < 4; ++i) c[i] = rgbToLch16(stops[i].red, stops[i].green, stops[i].blue);
    auto edge = [&](int a, int b, float t) {
        const float hueA = c[a].hue * 0.01f, hueB = c[b].hue * 0.01f;
        const GradHuePath path =
            gradHuePath(hueA, c[a].chroma == 0, hueB, c[b].chroma == 0, reverse);
        float hue = path.start + path.change * t;
        if (hue < 0) hue += 360;
        if (hue > 360) hue -= 360;
        const float luma = c[a].luma + (c[b].luma - c[a].luma) * t;
        const float chroma = c[a].chroma + (c[b].chroma - c[a].chroma) * t;
        return lchToRgb16(static_cast<int32_t>(hue * 100), static_cast<int32_t>(luma),
                          static_cast<int32_t>(chroma));
    };
    const GradationRgb edges[4] = {edge(0, 1, xf), edge(2, 3, xf), edge(0, 2, yf), edge(1, 3, yf)};
    const double w1 = width - 1.0, h1 = height - 1.0;
    const double dist[4] = {double(y) * y, (h1 - y) * (h1 - y), double(x) * x, (w1 - x) * (w1 - x)};
    GradationRgb mixed{};
    int onEdge = -1;
    // A pixel on an edge takes that edge's colour, since its distance of 0 would divide by zero
    // below; at a corner the first match, top or bottom, wins.
    for (int i = 0; i < 4 && onEdge < 0; ++i)
        if (dist[i] == 0) onEdge = i;
    if (onEdge >= 0) {
        mixed = edges[onEdge];
    } else {
        const double most = *std::max_element(dist, dist + 4);
        double sum[3] = {0, 0, 0}, weights = 0;
        for (int i = 0; i < 4; ++i) {
            // Nearer edges count more: in a 7 x 7 square, pixel (2, 2) has squared distances 4,
            // 16, 4, 16 and weights 4, 1, 4, 1.
            const double w = most / dist[i];
            weights += w;
            for (int k = 0; k < 3; ++k) sum[k] += edges[i][k] * w;
        }
        mixed = gradClampAll(sum[0] / weights, sum[1] / weights, sum[2] / weights);
    }
    // Mixing in RGB disturbs the brightness, so only hue and chroma are kept from the mix and luma
    // is blended afresh from the four corners.
    const Lch16 back = rgbToLch16(mixed[0], mixed[1], mixed[2]);
    const double luma = (c[0].luma * (1 - xf) + c[1].luma * xf) * (1 - yf) +
                        (c[2].luma * (1 - xf) + c[3].luma * xf) * yf;
    return lchToRgb16(back.hue, static_cast<int32_t>(luma), back.chroma);
}

// The mask gives 0..3, within the four stops colorAt has checked; position plays no part.
GradationRgb ToolGradation::colorNoise() const {
    return gradStopRgb(stops[static_cast<size_t>(Pinsel::nextRandom() & 3)]);
}

ToolGradation::Polar ToolGradation::polarOf(int32_t x, int32_t y) const {
    const double cx = (width - 1) * 0.5, cy = (height - 1) * 0.5;
    const double dx = x - cx, dy = cy - y;
    return {std::sqrt(dx * dx + dy * dy), std::max(cx, cy)};
}

// Angles run clockwise from the top. t is the part of the turn past offset, with stop 1 at its
// start and stop 0 at its end, so the two meet in a hard seam at offset.
GradationRgb ToolGradation::twoColourByAngle(int32_t x, int32_t y, double offset) const {
    const double cx = (width - 1) * 0.5, cy = (height - 1) * 0.5;
    double theta = std::atan2(x - cx, cy - y) * 180 / gradPi;
    if (theta < 0) theta += 360;
    double t = std::fmod(theta - offset, 360.0) / 360;
    if (t < 0) t += 1;
    const GradationStop& a = stops[0];
    const GradationStop& b = stops[1];
    auto mix = [&](uint16_t va, uint16_t vb) { return std::trunc(va * t + vb * (1 - t)); };
    return gradClampAll(mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue));
}

// The turn grows evenly from 0 at the centre to param1 degrees at radius.
GradationRgb ToolGradation::colorSwirl(int32_t x, int32_t y) const {
    const Polar p = polarOf(x, y);
    return twoColourByAngle(x, y, p.radius > 0 ? param1 * p.distance / p.radius : 0);
}

// param1 counts full turns out to radius, and the direction flips after every param2 turns: with 4
// and 1, at 0.3 of radius, s is 432, one whole turn is done and s becomes -432.
GradationRgb ToolGradation::colorReversedSwirl(int32_t x, int32_t y) const {
    const Polar p = polarOf(x, y);
    double s = p.radius > 0 ? param1 * 360.0 * p.distance / p.radius : 0;
    if (param2 != 0) {
        const double turns = std::trunc(s / (param2 * 360.0));
        if (std::isfinite(turns) && std::fmod(std::fabs(turns), 2.0) == 1.0) s = -s;
    }
    return twoColourByAngle(x, y, s);
}

// Rings are param2 pixels wide, each turned param1 degrees further than the one inside: with 30
// and 10, distance 25 lies in ring 2 and turns 60 degrees.
GradationRgb ToolGradation::colorCircle(int32_t x, int32_t y) const {
    const Polar p = polarOf(x, y);
    const int64_t ring = param2 != 0 ? static_cast<int64_t>(p.distance) / param2 : 0;
    return twoColourByAngle(x, y, static_cast<double>(ring) * param1);
}

// param1 counts half waves out to radius and the swing is radius * param2 * 0.02 degrees: with 2
// and 50 at radius 100, distance 25 is a crest and turns 100 degrees.
GradationRgb ToolGradation::colorSine(int32_t x, int32_t y) const {
    const Polar p = polarOf(x, y);
    double s = 0;
    if (p.radius > 0) {
        const double degrees = param1 * 180.0 * p.distance / p.radius;
        s = std::sin(degrees * gradPi / 180) * p.radius * param2 * 0.02;
    }
    return twoColourByAngle(x, y, s);
}

GradationRgb ToolGradation::colorMulti(int32_t x, int32_t y) const {
    const double w1 = width - 1.0, h1 = height - 1.0;
    // Angles from a preset file may lie outside the dialog's range: wrap into (-180, 180].
    double a = std::fmod(static_cast<double>(param1), 360.0);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    double u = x, length = w1;
    if (a == 180) {
        u = w1 - x;  // the left-to-right run turned round
    } else if (a != 0) {
        const double ap = a < 0 ? a + 180 : a;
        // r is the slope of the run's direction, with the aspect worked in so that 45 follows the
        // picture's diagonal. At 90 a steep finite slope stands in for a vertical one.
        const double aspect = w1 > 0 ? h1 / w1 : h1;
        double r = 0;
        if (ap < 45)
            r = aspect * (ap / 45);
        else if (ap < 90)
            r = aspect * 45 / (90 - ap);
        else if (ap == 90)
            r = -100 * h1;
        else if (ap < 135)
            r = -aspect * 45 / (ap - 90);
        else
            r = -aspect * (180 - ap) / 45;
        if (r != 0) {
            const double t = -1 / r;
            // The base line, perpendicular to the run, passes through the corner where the run
            // starts: (0, 0) below 90, (w1, 0) from there on. along measures a point's distance
            // from it.
            const double v = ap < 90 ? 0 : -w1 * t;
            auto along = [&](double px, double py) {
                const double sx = (v - (py - r * px)) / (r - t);
                const double sy = t * sx + v;
                return std::hypot(px - sx, py - sy);
            };
            u = along(x, y);
            length = ap < 90 ? along(w1, h1) : along(0, h1);
        }
        // Negative angles were computed as the opposite run, 180 degrees round, so the position is
        // mirrored.
        if (a < 0) u = length - u;
    }
    // Positions must ascend, as the search ends at the first stop beyond u. With length 200 and
    // stops at 0, 500 and 1000, u = 50 lies between 0 and 100, so f is 0.5.
    const size_t count = stops.size();
    size_t i = 0;
    while (i < count && !(stops[i].position * length * 0.001 > u)) ++i;
    if (i == 0) return gradStopRgb(stops[0]);
    if (i == count) return gradStopRgb(stops[count - 1]);
    const GradationStop& sa = stops[i - 1];
    const GradationStop& sb = stops[i];
    const double pa = sa.position * length * 0.001, pb = sb.position * length * 0.001;
    const double span = pb - pa == 0 ? 1 : pb - pa;
    const double f = (u - pa) / span;
    auto mix = [&](uint16_t va, uint16_t vb) { return std::trunc(va * (1 - f) + vb * f); };
    return gradClampAll(mix(sa.red, sb.red), mix(sa.green, sb.green), mix(sa.blue, sb.blue));
}

}  // namespace JQ
