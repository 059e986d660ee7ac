#pragma once
// The new-document dialog's arithmetic: millimetres and pixels at a resolution in single
// precision (results truncated toward zero) and the memory estimate.

#include <array>
#include <cstdint>

inline constexpr int32_t kNewDocMaxPixels = 15000;
inline constexpr int32_t kNewDocMaxResolution = 2880;

// (pixels x 25.4 + 0.5) / resolution.
float newDocMmFromPixels(int32_t pixels, int32_t resolution);
// trunc((resolution x mm + 0.5) x 0.03937008): switching back to pixels and confirming.
int32_t newDocPixelsFromMm(float mm, int32_t resolution);
// newDocPixelsFromMm held within 1 to kNewDocMaxPixels: a length typed at a low resolution
// may exceed the limit once the resolution is raised.
int32_t newDocPixelsHeld(float mm, int32_t resolution);
// trunc(resolution x mm x 0.03937008): while a length is typed.
int32_t newDocPixelsWhileTyping(float mm, int32_t resolution);
// width x height x 3 / 1024 in 64 bits, with 1 in place of 0.
int64_t newDocEstimateKb(int32_t width, int32_t height);

struct NewDocPreset {
    const char* text;
    int32_t width, height;
};
// Row 0 is the free size (0 x 0).
const std::array<NewDocPreset, 17>& newDocPresets();
