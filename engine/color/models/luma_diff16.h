#pragma once
// 16-bit luminance with colour differences, and its polar form, of the HLS gradations and the
// tool parameters. Y = (76 R + 151 G + 29 B) >> 8, Cr = R - Y, Cb = B - Y (signed).

#include <cstdint>

namespace JQ {

void rgbToLumaDiff16(uint16_t r, uint16_t g, uint16_t b, int32_t* y, int32_t* cr, int32_t* cb);
// Channels clamped to 0 .. 65535.
void lumaDiffToRgb16(int32_t y, int32_t cr, int32_t cb, uint16_t* r, uint16_t* g, uint16_t* b);

// Chroma on the 65535 scale and the hue angle in hundredths of a degree (0 .. 35999).
void rgbToLumaPolar16(uint16_t r, uint16_t g, uint16_t b, int32_t* y, int32_t* chroma,
                      int32_t* angle);
void lumaPolarToRgb16(int32_t y, int32_t chroma, int32_t angle, uint16_t* r, uint16_t* g,
                      uint16_t* b);

}  // namespace JQ
