#pragma once
// Fixed palettes and the luminance rule shared by the quantiser and the dithers.
#include "imgcore/core/pixel_types.h"

// (29 blue + 150 green + 77 red + 128) >> 8.
inline int luminance(const RGB32_t& p) {
    return (29 * p.b + 150 * p.g + 77 * p.r + 128) >> 8;
}

inline RGB32_t opaqueRGB(int r, int g, int b) {
    return RGB32_t{static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 255};
}

// The 216 web colours: entry b x 36 + g x 6 + r, steps of 51, red fastest. Alpha untouched.
void fillWebPalette(RGB32_t* entries);

// The 20 static colours of the Windows default palette: the first 10 go to entries 0..9,
// the last 10 to entries 246..255.
extern const RGB32_t kWindowsStaticColours[20];
