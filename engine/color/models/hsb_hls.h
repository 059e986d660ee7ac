#pragma once
// Floating-point HSB and HLS conversions of the plug-in host's colour services. Channels run
// from 0 to 1, hue in degrees; a hue from RGB lies in (0, 360] (pure red gives 360), 0 for grey.

namespace JQ {

// Hue of an RGB colour.
float rgbToHue(float r, float g, float b);
// Fully saturated colour of a hue (reduced below 360 first; negative hues stay as they are).
void hueToRgb(float hue, float* r, float* g, float* b);

void rgbToHsb(float r, float g, float b, float* hue, float* saturation, float* brightness);
void hsbToRgb(float hue, float saturation, float brightness, float* r, float* g, float* b);
void rgbToHls(float r, float g, float b, float* hue, float* lightness, float* saturation);
// Channels are clamped to 0 .. 1.
void hlsToRgb(float hue, float lightness, float saturation, float* r, float* g, float* b);

}  // namespace JQ
