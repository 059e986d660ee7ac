#pragma once
// The arithmetic of the linked size fields, in single precision as the fields always did
// (25.4 and 0.03937008 as floats, trunc toward zero).

#include <cstdint>

inline constexpr int32_t kSizeLinkMaxPixels = 15000;
inline constexpr int32_t kSizeLinkMaxResolution = 2880;

// Millimetres of a pixel length: (px x 25.4 + 0.5) / dpi.
float sizeLinkMm(int32_t pixels, int32_t dpi);
// Pixels of millimetres while typing: trunc(mm x dpi x 0.03937008).
int32_t sizeLinkPixelsTyped(float mm, int32_t dpi);
// Pixels of millimetres on OK and on the change to pixels: trunc((dpi x mm + 0.5) x 0.03937008).
int32_t sizeLinkPixelsFinal(float mm, int32_t dpi);
// Pixels of a percentage of the old length: trunc(old x (p x 0.01)) with p a float, unheld.
int32_t sizeLinkPercentPixels(int32_t old, double percent);
// "約%dKﾊﾞｲﾄ" of width x height x 3 / 1024, in 64 bits (a linked axis may pass 15000).
int64_t sizeLinkKilobytes(int32_t width, int32_t height);
