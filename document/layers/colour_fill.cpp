/*
 * Turns a colour into a layer's fill words, three for RGB and four for CMYK.
 */
#include "document/layers/colour_fill.h"

#include <algorithm>

#include "engine/bitmap/values/fcolor_convert.h"

JQ::PixVec layerFillOf(const ColorSpec& c, bool cmyk) {
    // Clamping keeps 70000 at 65535, where a bare cast would wrap it to 4464.
    const auto word = [](int32_t v) { return static_cast<uint16_t>(std::clamp(v, 0, 0xFFFF)); };
    JQ::PixVec colour;
    if (!cmyk) {
        for (const int32_t v : {c.red, c.green, c.blue}) colour.add(word(v));
        return colour;
    }
    uint16_t ink[4] = {0, 0, 0, 0};
    // One negative ink is enough to drop all four and convert the RGB. The test reads the raw
    // values, since word would turn a negative into 0.
    if (c.cyan < 0 || c.magenta < 0 || c.yellow < 0 || c.black < 0)
        JQ::rgbToCmyk16(word(c.red), word(c.green), word(c.blue), ink[0], ink[1], ink[2], ink[3]);
    else
        for (int i = 0; const int32_t v : {c.cyan, c.magenta, c.yellow, c.black})
            ink[i++] = word(v);
    for (const uint16_t v : ink) colour.add(v);
    return colour;
}
