/*
 * Splits a 16-bit colour into luminance and two signed differences, and turns those differences
 * into a length and an angle. The polar functions work through the difference functions, so both
 * forms share the same luminance and clamping.
 */
#include "engine/color/models/luma_diff16.h"

#include <cmath>

#include "engine/bitmap/values/fcolor_convert.h"

namespace JQ {

namespace {

// The value of pi the angle arithmetic has always used.
constexpr double kPi = 3.141592653589;

uint16_t clampChannel(int32_t v) {
    if (v >= 65535) return 65535;
    if (v <= 0) return 0;
    return static_cast<uint16_t>(v);
}

}  // namespace

void rgbToLumaDiff16(uint16_t r, uint16_t g, uint16_t b, int32_t* y, int32_t* cr, int32_t* cb) {
    const int32_t luma = greyOfRgb(r, g, b);
    *y = luma;
    *cr = r - luma;
    *cb = b - luma;
}

// Green is not stored; it is recovered from the luminance and a weighted sum of both differences,
// in 256ths.
void lumaDiffToRgb16(int32_t y, int32_t cr, int32_t cb, uint16_t* r, uint16_t* g, uint16_t* b) {
    *r = clampChannel(y + cr);
    *g = clampChannel(y - (130 * cr + 47 * cb) / 256);
    *b = clampChannel(y + cb);
}

void rgbToLumaPolar16(uint16_t r, uint16_t g, uint16_t b, int32_t* y, int32_t* chroma,
                      int32_t* angle) {
    int32_t cr = 0, cb = 0;
    rgbToLumaDiff16(r, g, b, y, &cr, &cb);
    const double x = cb / 65535.0;
    const double v = cr / 65535.0;
    *chroma = static_cast<int32_t>(std::sqrt(x * x + v * v) * 65535.0);
    // Cb is the cosine axis and Cr the sine axis, which lumaPolarToRgb16 must match. Negative
    // angles wrap: -9000 becomes 27000.
    int32_t a = static_cast<int32_t>(std::atan2(v, x) * 180.0 / kPi * 100.0);
    if (a < 0) a += 36000;
    if (a >= 36000) a %= 36000;
    *angle = a;
}

void lumaPolarToRgb16(int32_t y, int32_t chroma, int32_t angle, uint16_t* r, uint16_t* g,
                      uint16_t* b) {
    const double theta = angle * kPi / 18000.0;
    const auto cr = static_cast<int32_t>(chroma * std::sin(theta));
    const auto cb = static_cast<int32_t>(chroma * std::cos(theta));
    lumaDiffToRgb16(y, cr, cb, r, g, b);
}

}  // namespace JQ
