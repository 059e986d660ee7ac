#pragma once
// The colour dialogs' integer HLS conversions (hue 0..360 degrees, saturation and lightness in
// percent) to and from 24-bit colours (red in the low byte).

#include <array>
#include <cstdint>

// a x b / c in 64 bits, rounded half away from zero; -1 when c is 0.
int32_t mulDivRounded(int32_t a, int32_t b, int32_t c);

// One channel of the HLS rule: h reduced mod 360 (a negative remainder gives m1).
int32_t hlsChannel(int32_t h, int32_t m1, int32_t m2);

// saturation and lightness clamped to 0..100, hue reduced into 0..359.
uint32_t hlsToColorRef(int32_t h, int32_t s, int32_t l);

// Hue, saturation and lightness of a 24-bit colour.
std::array<int32_t, 3> colorRefToHls(uint32_t rgb);
