#pragma once
// Colour-space conversion of the plug-in colour services: components as the interface gives
// them (RGB, CMYK, grey 0..255; HSB and HSL hue in degrees, the rest 0..255; Lab with L scaled
// to 0..255 and a, b offset by 128; XYZ scaled to 0..255).

#include <cstdint>

namespace JQ::Pinsel {

struct PluginColourResult {
    int16_t components[4] = {0, 0, 0, 0};
    bool inGamut = true;  // false for a CMYK result the inks cannot show
};

// Converts between the spaces 0 .. 6; the same space leaves the components as they are. False
// for a space outside 0 .. 6.
bool convertPluginColour(int32_t sourceSpace, const int16_t source[4], int32_t resultSpace,
                         PluginColourResult& out);

}  // namespace JQ::Pinsel
