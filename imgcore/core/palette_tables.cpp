/*
 * Fills a 6 x 6 x 6 colour cube into the caller's array, which needs room for 216 entries, and
 * defines a constant table of twenty opaque colours.
 */
#include "imgcore/core/palette_tables.h"

void fillWebPalette(RGB32_t* entries) {
    for (int b = 0; b < 6; ++b)
        for (int g = 0; g < 6; ++g)
            for (int r = 0; r < 6; ++r) {
                // b = 1, g = 2, r = 3 gives entry 36 + 12 + 3 = 51 with the levels 51, 102 and
                // 153.
                RGB32_t& e = entries[b * 36 + g * 6 + r];
                e.b = static_cast<uint8_t>(b * 51);
                e.g = static_cast<uint8_t>(g * 51);
                e.r = static_cast<uint8_t>(r * 51);
            }
}

const RGB32_t kWindowsStaticColours[20] = {
    opaqueRGB(0, 0, 0),       opaqueRGB(128, 0, 0),     opaqueRGB(0, 128, 0),
    opaqueRGB(128, 128, 0),   opaqueRGB(0, 0, 128),     opaqueRGB(128, 0, 128),
    opaqueRGB(0, 128, 128),   opaqueRGB(192, 192, 192), opaqueRGB(192, 220, 192),
    opaqueRGB(166, 202, 240), opaqueRGB(255, 251, 240), opaqueRGB(160, 160, 164),
    opaqueRGB(128, 128, 128), opaqueRGB(255, 0, 0),     opaqueRGB(0, 255, 0),
    opaqueRGB(255, 255, 0),   opaqueRGB(0, 0, 255),     opaqueRGB(255, 0, 255),
    opaqueRGB(0, 255, 255),   opaqueRGB(255, 255, 255),
};
