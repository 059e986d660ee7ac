#pragma once
// The neon light's brightness-to-colour map: the chosen brightness takes the neon colour, a band
// around it fades towards the mixed colour, and darker or brighter tones fade towards the ground.

#include <array>
#include <cstdint>

struct NeonLightTones {
    using Rgb = std::array<int32_t, 3>;
    int32_t centre = 0;  // 16-bit brightness of the neon colour
    int32_t low = 0;     // lower edge of the neon band
    int32_t high = 0;    // upper edge of the neon band
    Rgb neon{};
    Rgb ground{};
    Rgb mix{};  // a third of the way from both colours towards white

    // Position and width are percentages; values outside 0..100 would put the band edges
    // outside the brightness scale and wrap the colours, so they are held to 0..100.
    static NeonLightTones make(int32_t position, int32_t width, const Rgb& neon, const Rgb& ground);

    // The colour of a pixel of brightness 0..65535.
    std::array<uint16_t, 3> colourOf(int32_t brightness) const;
};
