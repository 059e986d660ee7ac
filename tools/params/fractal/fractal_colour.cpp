/*
 * Turns a point's iteration count into 16-bit red, green and blue, keeping nothing between calls.
 * colorOfPoint scales the count by colorStep to t, and the coloring decides whether t becomes a
 * hue angle or a mixing weight. Angles are brought into one turn by fractalWrap before reaching
 * the wheel; weights go to fractalBetween. Two of the colourings read firstHue, so the drawing
 * colours should be set through setColors, which keeps it in step with the first colour.
 */
#include "tools/params/fractal/fractal_colour.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/storage/ramp/color_hsv.h"

namespace JQ {

namespace {

constexpr double kFractalRadians = std::numbers::pi / 180.0;

// fmod keeps the sign, so -30 needs the added turn to become 330. A non-finite angle becomes 0
// because the wheel later converts the hue to int.
float fractalWrap(double angle) {
    if (!std::isfinite(angle)) return 0.0f;
    double a = std::fmod(angle, 360.0);
    if (a < 0) a += 360.0;
    return static_cast<float>(a);
}

// The pure hue at full strength, each sector moving one component while the others stay at 0 or
// 65535. Hue 90 gives u = 1.5, sector 1, and {32767.5, 65535, 0}.
std::array<double, 3> fractalWheelComponents(float hue) {
    const double u = static_cast<double>(hue) / 60.0;
    // A float hue just under 360 can give u = 6.0: it belongs to the last sector.
    const int s = std::clamp(static_cast<int>(u), 0, 5);
    const double m = 65535.0;
    switch (s) {
        case 0:
            return {m, m * u, 0};
        case 1:
            return {m * (2 - u), m, 0};
        case 2:
            return {0, m, m * (u - 2)};
        case 3:
            return {0, m * (4 - u), m};
        case 4:
            return {m * (u - 4), 0, m};
        default:
            return {m, 0, m * (6 - u)};
    }
}

// Clamped first, since converting a double outside the range of uint16_t is undefined.
uint16_t fractalWord(double v) {
    return static_cast<uint16_t>(std::clamp(v, 0.0, 65535.0));
}

// f is the share of b: 0 gives a, 1 gives b. The fourth component is left out.
std::array<uint16_t, 3> fractalBetween(const FractalColor16& a, const FractalColor16& b, double f) {
    std::array<uint16_t, 3> out{};
    for (size_t i = 0; i < 3; ++i)
        out[i] = fractalWord(std::trunc((1 - f) * double(a[i]) + f * double(b[i])));
    return out;
}

}  // namespace

void FractalColors::setColors(const FractalColor16& color1, const FractalColor16& color2) {
    first = color1;
    second = color2;
    firstHue = rgbToHsvFloat(color1[0], color1[1], color1[2]).hue;
}

// Lower saturation lifts each component towards 65535, then value scales the result and 0.5 rounds
// it. A component of 0 at saturation 50 and value 100 becomes 32767.5, stored as 32768.
std::array<uint16_t, 3> fractalHueWheel(float hue, double saturation, double value) {
    const double S = std::clamp(saturation, 0.0, 100.0), V = std::clamp(value, 0.0, 100.0);
    const std::array<double, 3> x = fractalWheelComponents(hue);
    std::array<uint16_t, 3> out{};
    for (size_t i = 0; i < 3; ++i)
        out[i] =
            fractalWord(std::trunc((x[i] + (65535.0 - x[i]) * (1 - S * 0.01)) * V * 0.01 + 0.5));
    return out;
}

std::array<uint16_t, 3> colorOfPoint(const FractalSettings& settings, const FractalColors& colours,
                                     int32_t side, int32_t x, int32_t y, int32_t count) {
    if (count == 0) return {0, 0, 0};
    const int32_t w = side, h = side;
    // At least 1, because the colourings below divide by it.
    const double maxIt = std::max(settings.maxIterations, 1);
    const float t = static_cast<float>(double(count) * settings.colorStep * 0.1);
    const double hx = double(w / 2 - x), hy = double(h / 2 - y);
    const double half = std::max(std::max(w, h) / 2, 1);
    const FractalColor16 white{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, black{0, 0, 0, 0xFFFF};
    switch (settings.coloring) {
        // Saturation falls from 100 at the centre to 0 at the corner distance R. With side 200, R
        // is 141, and the point (0, 0) also has d = 141, so it comes out white.
        case 1: {
            const double d = std::trunc(std::sqrt(hy * hy + hx * hx));
            const double R = std::max(
                std::trunc(std::sqrt(double(h / 2) * (h / 2) + double(w / 2) * (w / 2))), 1.0);
            return fractalHueWheel(fractalWrap(std::fmod(double(t) + colours.firstHue, 360.0)),
                                   100.0 - d * 100.0 / R, 100.0);
        }
        // The weight rises and falls again, so the colours meet without a jump: with maxIt 100, t
        // = 25 and t = 75 both give 0.5.
        case 2: {
            double v = std::fmod(double(t), maxIt) / maxIt * 2;
            if (v > 1) v = 2 - v;
            return fractalBetween(colours.second, colours.first, v);
        }
        // Here the weight only rises, then drops back to the second colour at each multiple of
        // maxIt.
        case 3:
            return fractalBetween(colours.second, colours.first,
                                  std::fmod(double(t), maxIt) / maxIt);
        // One cycle runs white, first, black, second, white in four quarters. With maxIt 100, t =
        // 30 gives a = 108, q = 1 and f = 0.2: a fifth of the way from first to black.
        case 4: {
            const double a = std::fmod(double(t), maxIt) * 360.0 / maxIt;
            const int q = static_cast<int>(a / 90);
            const double f = (a - 90.0 * q) / 90.0;
            switch (q) {
                case 1:
                    return fractalBetween(colours.first, black, f);
                case 2:
                    return fractalBetween(black, colours.second, f);
                case 3:
                    return fractalBetween(colours.second, white, f);
                default:
                    return fractalBetween(white, colours.first, f);
            }
        }
        case 5:
            return fractalHueWheel(
                fractalWrap(std::sin(double(t) * 360.0 / maxIt * kFractalRadians) * 360.0), 100,
                100);
        // Squaring t makes the hue change faster as counts grow; fmod keeps the sine's argument
        // within one turn.
        case 6:
            return fractalHueWheel(
                fractalWrap(
                    std::sin(std::fmod(double(t) * t * 360.0 / maxIt, 360.0) * kFractalRadians) *
                    360.0),
                100, 100);
        // The larger of the two offsets makes the rings square, with one turn of hue from centre
        // to edge.
        case 7:
            return fractalHueWheel(
                fractalWrap(std::fmod(
                    double(t) + std::max(std::abs(hy), std::abs(hx)) * 360.0 / half, 360.0)),
                100, 100);
        case 8:
            return fractalHueWheel(
                fractalWrap(
                    std::fmod(double(t) + std::sqrt(hy * hy + hx * hx) * 360.0 / half, 360.0)),
                100, 100);
        // atan2 gives -180 to 180 degrees, hence the added turn. Full saturation and value need no
        // blending, so the components are only rounded.
        case 9: {
            double angle = std::atan2(hy, hx) / kFractalRadians;
            if (angle < 0) angle += 360.0;
            const std::array<double, 3> x3 =
                fractalWheelComponents(fractalWrap(std::fmod(double(t) + angle, 360.0)));
            return {fractalWord(std::trunc(x3[0] + 0.5)), fractalWord(std::trunc(x3[1] + 0.5)),
                    fractalWord(std::trunc(x3[2] + 0.5))};
        }
        default:
            return fractalHueWheel(fractalWrap(std::fmod(double(t) + colours.firstHue, 360.0)), 100,
                                   100);
    }
}

}  // namespace JQ
