// The grid builders: each samples a loaded profile at the grid's nodes through the working RGB
// space. Grid node n on an axis stands for the input n / 16.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/color/matching/color_match_tables.h"

namespace JQ {

namespace {

uint16_t unitTo16(double v) {
    return static_cast<uint16_t>(v * 65535);
}

uint8_t truncByte(double v) {
    return static_cast<uint8_t>(v * 255);
}

uint8_t roundByte(double v) {
    return static_cast<uint8_t>(v * 255 + 0.5);
}

// Calls visit(node, r, g, b) for every node of a three-input grid, r the innermost input.
template <class Visit>
void forEachNode3(Visit visit) {
    int32_t n = 0;
    for (int32_t i = 0; i <= 16; ++i)
        for (int32_t j = 0; j <= 16; ++j)
            for (int32_t k = 0; k <= 16; ++k) visit(n++, k / 16.0, j / 16.0, i / 16.0);
}

// Stores a working colour as three bytes.
template <class ToByte>
void storeRgb(uint8_t* at, const ColorVec3& rgb, ToByte toByte) {
    at[0] = toByte(rgb.x);
    at[1] = toByte(rgb.y);
    at[2] = toByte(rgb.z);
}

// Device node inputs (input maps n / 16 to a 16-bit device value) through the profile to
// working RGB bytes.
template <class Input, class ToByte>
void sampleDeviceToWorking(ProfileTransforms& profile, uint8_t* grid, Input input, ToByte toByte) {
    forEachNode3([&](int32_t n, double r, double g, double b) {
        const uint16_t device[3] = {input(r), input(g), input(b)};
        storeRgb(grid + n * 3, ColorVec3::xyzToWorkingRgb(profile.deviceToXyz(device)), toByte);
    });
}

}  // namespace

void buildDeviceToWorkingGrid(ProfileTransforms& profile, uint8_t* grid) {
    sampleDeviceToWorking(profile, grid, unitTo16, truncByte);
}

void buildScannerGrid(ProfileTransforms& profile, bool linearize, uint8_t* grid) {
    auto input = [linearize](double v) { return unitTo16(linearize ? std::pow(v, 2.2) : v); };
    sampleDeviceToWorking(profile, grid, input, roundByte);
}

void buildWorkingToDeviceGrid(ProfileTransforms& profile, uint8_t* grid) {
    forEachNode3([&](int32_t n, double r, double g, double b) {
        uint16_t device[3] = {0, 0, 0};
        profile.xyzToDevice(ColorVec3::workingRgbToXyz({r, g, b}), device);
        for (int32_t ch = 0; ch < 3; ++ch) grid[n * 3 + ch] = static_cast<uint8_t>(device[ch] >> 8);
    });
}

void buildCmykGrids(ProfileTransforms& profile, ColorMatchTables& tables) {
    // The 17th step is 65535: 16 x 4096 does not fit 16 bits.
    auto step = [](int32_t n) { return static_cast<uint16_t>(std::min(n * 4096, 65535)); };
    uint8_t* toRgb = tables.cmykToRgb.data();
    int32_t node = 0;
    for (int32_t k = 0; k <= 16; ++k)
        for (int32_t y = 0; y <= 16; ++y)
            for (int32_t m = 0; m <= 16; ++m)
                for (int32_t c = 0; c <= 16; ++c, ++node) {
                    const uint16_t cmyk[4] = {step(c), step(m), step(y), step(k)};
                    storeRgb(toRgb + node * 3, ColorVec3::xyzToWorkingRgb(profile.cmykToXyz(cmyk)),
                             roundByte);
                }

    uint8_t* toCmyk = tables.rgbToCmyk.data();
    uint8_t* roundTrip = tables.rgbRoundTrip.data();
    uint8_t* gamut = tables.gamutError.data();
    forEachNode3([&](int32_t n, double r, double g, double b) {
        uint16_t cmyk[4] = {0, 0, 0, 0};
        profile.xyzToCmyk(ColorVec3::workingRgbToXyz({r, g, b}), cmyk);
        for (int32_t ch = 0; ch < 4; ++ch) toCmyk[n * 4 + ch] = static_cast<uint8_t>(cmyk[ch] >> 8);
        const ColorVec3 back = ColorVec3::xyzToWorkingRgb(profile.cmykToXyz(cmyk));
        const uint8_t rb = roundByte(back.x);
        const uint8_t gb = roundByte(back.y);
        const uint8_t bb = roundByte(back.z);
        roundTrip[n * 3] = rb;
        roundTrip[n * 3 + 1] = gb;
        roundTrip[n * 3 + 2] = bb;
        const double error =
            std::max({std::abs(rb - 255 * r), std::abs(gb - 255 * g), std::abs(bb - 255 * b)});
        gamut[n] = static_cast<uint8_t>(std::min(error, 255.0));
    });
}

}  // namespace JQ
