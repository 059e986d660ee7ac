/*
 * Converts one colour between seven component spaces by way of RGB held as doubles in 0..1: toRgb
 * decodes the source components, fromRgb encodes the result, and convertPluginColour checks both
 * space numbers and joins the two. A new space therefore needs a case in each switch and a wider
 * range check, not one routine per pair. Lab and XYZ take a further step through linear light,
 * where the matrices and curves form forward and inverse pairs that must change together. Nothing
 * is kept between calls.
 */
#include "engine/filter/plugin/plugin_colour_services.h"

#include <algorithm>
#include <cmath>

#include "engine/bitmap/values/fcolor_convert.h"
#include "engine/color/models/hsb_hls.h"
#include "engine/filter/plugin/lumicraft_8bf.h"

namespace JQ::Pinsel {

namespace {

struct ColourRgb {
    double r = 0, g = 0, b = 0;  // 0 .. 1
};

// The reference white the colour services use.
constexpr double kWhiteX = 0.964, kWhiteY = 1.0, kWhiteZ = 0.325;

// Clamps before dividing, so a component outside 0..255 counts as the nearer end: -5 gives 0 and
// 300 gives 1.
double unit(int16_t v) {
    return std::clamp(static_cast<double>(v), 0.0, 255.0) / 255.0;
}

// Rounds instead of truncating: 0.5 gives 127.5 and so 128. Whole values 0..255 that went through
// unit come back unchanged.
int16_t byte(double v) {
    return static_cast<int16_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// A byte value v sent through unit and then word becomes v * 257, so 200 gives 51400, and a later
// >> 8 returns 200.
uint16_t word(double v) {
    return static_cast<uint16_t>(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0));
}

// Undoes the sRGB transfer curve, because the XYZ matrices hold only for linear light: 0.5 becomes
// about 0.214.
double linearOf(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double gammaOf(double c) {
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

void rgbToXyz(const ColourRgb& c, double& x, double& y, double& z) {
    const double r = linearOf(c.r), g = linearOf(c.g), b = linearOf(c.b);
    x = 0.4361 * r + 0.3851 * g + 0.1431 * b;
    y = 0.2225 * r + 0.7169 * g + 0.0606 * b;
    z = 0.0139 * r + 0.0971 * g + 0.7141 * b;
}

// A colour outside the RGB range shows up here as a negative or too large channel. Each channel is
// cut to 0..1 on its own, so the conversion still succeeds and inGamut is not touched.
ColourRgb xyzToRgb(double x, double y, double z) {
    const double r = 3.1339 * x - 1.6169 * y - 0.4906 * z;
    const double g = -0.9788 * x + 1.9161 * y + 0.0335 * z;
    const double b = 0.0719 * x - 0.2290 * y + 1.4052 * z;
    return {std::clamp(gammaOf(std::max(r, 0.0)), 0.0, 1.0),
            std::clamp(gammaOf(std::max(g, 0.0)), 0.0, 1.0),
            std::clamp(gammaOf(std::max(b, 0.0)), 0.0, 1.0)};
}

double labF(double t) {
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

// The branch is picked by the cube, because on the upper branch of labF the cube of f is t again.
// f = 0.5 gives 0.125, above the limit; f = 0.15 gives only 0.003375, so the straight line answers
// with about 0.00155.
double labInverse(double f) {
    const double cube = f * f * f;
    return cube > 0.008856 ? cube : (f - 16.0 / 116.0) / 7.787;
}

// Rounding can reach 360, so the remainder is taken after it: 359.7 becomes 360 and then 0.
int16_t hueDegrees(float hue) {
    return static_cast<int16_t>(std::lround(hue) % 360);
}

// An unknown space returns false and leaves out as it was. Entries of c that the space does not
// use are ignored.
bool toRgb(int32_t space, const int16_t c[4], ColourRgb& out) {
    switch (space) {
        case L8BF_SPACE_RGB:
            out = {unit(c[0]), unit(c[1]), unit(c[2])};
            return true;
        case L8BF_SPACE_HSB: {
            float r = 0, g = 0, b = 0;
            hsbToRgb(static_cast<float>(c[0]), static_cast<float>(unit(c[1])),
                     static_cast<float>(unit(c[2])), &r, &g, &b);
            out = {r, g, b};
            return true;
        }
        case L8BF_SPACE_CMYK: {
            uint16_t r = 0, g = 0, b = 0;
            cmykToRgb16(word(unit(c[0])), word(unit(c[1])), word(unit(c[2])), word(unit(c[3])), r,
                        g, b);
            out = {r / 65535.0, g / 65535.0, b / 65535.0};
            return true;
        }
        case L8BF_SPACE_LAB: {
            // L arrives stretched to 0..255 and is brought back to 0..100: 128 gives about 50.2.
            // The other two are only recentred on 128, not clamped, so c[1] = 178 means +50 and
            // moves fx by 0.1.
            const double l = std::clamp<double>(c[0], 0, 255) * 100.0 / 255.0;
            const double fy = (l + 16.0) / 116.0;
            const double fx = fy + (c[1] - 128) / 500.0;
            const double fz = fy - (c[2] - 128) / 200.0;
            out = xyzToRgb(labInverse(fx) * kWhiteX, labInverse(fy) * kWhiteY,
                           labInverse(fz) * kWhiteZ);
            return true;
        }
        case L8BF_SPACE_GRAY:
            out = {unit(c[0]), unit(c[0]), unit(c[0])};
            return true;
        case L8BF_SPACE_HSL: {
            float r = 0, g = 0, b = 0;
            // The interface orders the components hue, saturation, lightness, while hlsToRgb takes
            // lightness second; hence c[2] goes in ahead of c[1].
            hlsToRgb(static_cast<float>(c[0]), static_cast<float>(unit(c[2])),
                     static_cast<float>(unit(c[1])), &r, &g, &b);
            out = {r, g, b};
            return true;
        }
        case L8BF_SPACE_XYZ:
            out = xyzToRgb(unit(c[0]), unit(c[1]), unit(c[2]));
            return true;
        default:
            return false;
    }
}

bool fromRgb(const ColourRgb& c, int32_t space, PluginColourResult& out) {
    int16_t* o = out.components;
    // All four entries are cleared first, so a space with fewer components returns zeros in the
    // rest.
    std::fill(o, o + 4, int16_t{0});
    switch (space) {
        case L8BF_SPACE_RGB:
            o[0] = byte(c.r);
            o[1] = byte(c.g);
            o[2] = byte(c.b);
            return true;
        case L8BF_SPACE_HSB: {
            float h = 0, s = 0, v = 0;
            rgbToHsb(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), &h,
                     &s, &v);
            o[0] = hueDegrees(h);
            o[1] = byte(s);
            o[2] = byte(v);
            return true;
        }
        case L8BF_SPACE_CMYK: {
            uint16_t cy = 0, m = 0, y = 0, k = 0;
            rgbToCmyk16(word(c.r), word(c.g), word(c.b), cy, m, y, k);
            o[0] = static_cast<int16_t>(cy >> 8);
            o[1] = static_cast<int16_t>(m >> 8);
            o[2] = static_cast<int16_t>(y >> 8);
            o[3] = static_cast<int16_t>(k >> 8);
            // Converts the inks back at full 16-bit precision and compares them with the wanted
            // colour. A channel off by more than 2/255, about 0.0078, marks the result as out of
            // gamut, but the components are still returned and the call succeeds.
            uint16_t r = 0, g = 0, b = 0;
            cmykToRgb16(cy, m, y, k, r, g, b);
            const double off = std::max({std::abs(r / 65535.0 - c.r), std::abs(g / 65535.0 - c.g),
                                         std::abs(b / 65535.0 - c.b)});
            out.inGamut = off <= 2.0 / 255.0;
            return true;
        }
        case L8BF_SPACE_LAB: {
            double x = 0, y = 0, z = 0;
            rgbToXyz(c, x, y, z);
            const double fx = labF(x / kWhiteX), fy = labF(y / kWhiteY), fz = labF(z / kWhiteZ);
            const double l = 116.0 * fy - 16.0;
            o[0] = static_cast<int16_t>(std::lround(std::clamp(l * 2.55, 0.0, 255.0)));
            // The clamp comes after the offset: a difference of 150 becomes 278 and is stored as
            // 255.
            o[1] = static_cast<int16_t>(
                std::clamp<long>(std::lround(500.0 * (fx - fy)) + 128, 0, 255));
            o[2] = static_cast<int16_t>(
                std::clamp<long>(std::lround(200.0 * (fy - fz)) + 128, 0, 255));
            return true;
        }
        case L8BF_SPACE_GRAY:
            o[0] = static_cast<int16_t>(greyOfRgb(word(c.r), word(c.g), word(c.b)) >> 8);
            return true;
        case L8BF_SPACE_HSL: {
            float h = 0, l = 0, s = 0;
            rgbToHls(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), &h,
                     &l, &s);
            o[0] = hueDegrees(h);
            o[1] = byte(s);
            o[2] = byte(l);
            return true;
        }
        case L8BF_SPACE_XYZ: {
            double x = 0, y = 0, z = 0;
            rgbToXyz(c, x, y, z);
            o[0] = byte(x);
            o[1] = byte(y);
            o[2] = byte(z);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

bool convertPluginColour(int32_t sourceSpace, const int16_t source[4], int32_t resultSpace,
                         PluginColourResult& out) {
    if (sourceSpace < 0 || sourceSpace > 6 || resultSpace < 0 || resultSpace > 6) return false;
    // Set here because only the CMYK case of fromRgb writes the flag; a reused result would
    // otherwise keep an old false.
    out.inGamut = true;
    // Copying avoids the rounding of a trip through RGB. It also skips the clamping, so a
    // component of 300 stays 300.
    if (sourceSpace == resultSpace) {
        std::copy(source, source + 4, out.components);
        return true;
    }
    ColourRgb rgb;
    return toRgb(sourceSpace, source, rgb) && fromRgb(rgb, resultSpace, out);
}

}  // namespace JQ::Pinsel
