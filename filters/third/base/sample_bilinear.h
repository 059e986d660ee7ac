#pragma once
// The alpha-weighted bilinear sample of the effect engines, and its three coordinate rules:
// clamped to the picture, mirrored at the edges, wrapped around. Colours are weighted by their
// opacity, so a transparent neighbour lends no colour; four transparent pixels give all zeros.

#include <array>
#include <cstdint>

// A picture of 16-bit values: pixel (x, y) starts at data + y * rowStep + x * pixelStep, its
// values (channels colour values, then the opacity) valueStep apart.
struct SampleImage {
    const uint16_t* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t channels = 3;
    int64_t rowStep = 0;
    int64_t pixelStep = 1;
    int64_t valueStep = 1;

    const uint16_t* pixel(int32_t x, int32_t y) const { return data + y * rowStep + x * pixelStep; }
};

// The largest channel count the samplers take (colour values, without the opacity).
inline constexpr int32_t kSampleMaxChannels = 8;

// Blends four pixels (top left, top right, bottom left, bottom right), each `channels` values
// and then the opacity valueStep apart, with the fractions fx, fy (single precision). out gets
// channels + 1 values.
void blendBilinear(const std::array<const uint16_t*, 4>& corners, int64_t valueStep,
                   int32_t channels, float fx, float fy, uint16_t* out);

// Clamped: the point and each fetched pixel are held inside the picture.
void sampleBilinear(const SampleImage& image, float x, float y, uint16_t* out);
// Mirrored: x = |x|, and beyond the right edge x = W - (x - W) - 1, at least 0 (y likewise);
// the four pixels are fetched clamped.
void sampleMirrored(const SampleImage& image, float x, float y, uint16_t* out);
// Wrapped: one width (height) is added or taken away once; the fetches wrap the same way, so the
// right neighbour of the last column is column 0.
void sampleWrapped(const SampleImage& image, float x, float y, uint16_t* out);
