#pragma once
// The ripples: circular sine waves about random centres in and around the picture, each pushing
// a pixel's sample point towards or away from its centre.

#include <cstdint>
#include <span>
#include <vector>

struct Ripple {
    int32_t centreX = 0;  // area pixels; may lie up to one picture size outside the area
    int32_t centreY = 0;
    int32_t waves = 0;      // full sine periods over twice the larger side
    int32_t amplitude = 0;  // pixels
    int32_t weight = 1;     // carried, never read
    int32_t phase = 0;      // degrees
};

// The dialog's limits; larger values add nothing visible but cost without bound (the wave
// count multiplies the work per pixel, huge sizes overflow the base values).
inline constexpr int32_t kRipplesMaxWaveCount = 10;
inline constexpr int32_t kRipplesMaxPercent = 100;

// Places waveCount ripples over a w x h area, drawing from runtimeRandom.
std::vector<Ripple> placeRipples(int32_t waveCount, int32_t sizePercent, int32_t strengthPercent,
                                 int32_t w, int32_t h);

struct RippleShift {
    float x = 0;
    float y = 0;
};

// The summed shift (sx, sy) at (x, y) for an area whose larger side is m; the sample point is
// (x - sx, y - sy).
RippleShift rippleShiftAt(std::span<const Ripple> ripples, int32_t x, int32_t y, int32_t m);

// The same shifts for the run of points (x0 + i, y), one per element of out; each point sums its
// ripples in list order, so every value equals rippleShiftAt's (four points at a time where
// the processor has the vector instructions).
void rippleShiftRow(std::span<const Ripple> ripples, int32_t x0, int32_t y, int32_t m,
                    std::span<RippleShift> out);
