#pragma once
// The records of the hue, colour-replacement and colour-blur dialogs: their parameter blocks,
// recorder blocks and stored last parameters. Blocks come from files and recordings, so loading
// checks the size exactly and the commands clamp every value when they build an engine.

#include <cstdint>
#include <span>

#include "tools/params/color_value.h"

// Hue shift and one-hue record (16 bytes): note lightness before saturation.
struct HueShiftParams {
    static constexpr int32_t kSize = 16;
    int32_t hue = 0;         // degrees, -180..180
    int32_t lightness = 0;   // percent, -100..100
    int32_t saturation = 0;  // percent, -100..100
    int32_t preview = 0;

    // False (unchanged) unless exactly 16 bytes.
    bool load(std::span<const uint8_t> blob);
    // Zero-fills the blob, then writes what fits.
    void save(std::span<uint8_t> blob) const;
    bool operator==(const HueShiftParams&) const = default;
};

// Colour-replacement record (36 bytes).
struct HueReplaceParams {
    static constexpr int32_t kSize = 36;
    int32_t sourceHue = 0, sourceSaturation = 0, sourceLightness = 0;  // 0..359, 0..100, 0..100
    int32_t targetHue = 0, targetSaturation = 0, targetLightness = 0;
    int32_t tolerance = 0;  // 0..200
    int32_t method = 0;     // 0 colour to colour, 1 colour to transparent, 2 transparent to colour
    int32_t preview = 0;

    bool load(std::span<const uint8_t> blob);
    void save(std::span<uint8_t> blob) const;
    bool operator==(const HueReplaceParams&) const = default;
};

// Colour-blur record (56 bytes; the older 16- and 12-byte blocks load as well).
struct ColorSpecifiedParams {
    static constexpr int32_t kSize = 56;
    static constexpr int32_t kFormCurrent = 2;
    static constexpr int32_t kFormConverted = 3;  // loaded from an older block
    float radius = 10.0f;                         // 2..50
    JQ::ColorSpec colour;                         // black, RGB model
    int32_t preview = 0;
    int32_t formMarker = kFormCurrent;

    // 56 bytes as they are; 16 bytes (radius as float bits, 24-bit colour, preview, one unused
    // word) and 12 bytes (radius as an integer, colour, preview): each 8-bit channel v becomes
    // v x 256, RGB model, form marker 3. Other sizes: false, unchanged.
    bool load(std::span<const uint8_t> blob);
    // The 56-byte form; false (untouched) for a smaller blob.
    bool save(std::span<uint8_t> blob) const;
};
