#pragma once
// Add noise: every band of 32 rows draws its offsets from the per-thread generator seeded with
// the band's number, so a preview and the final run add the same noise. The three first channels
// move by one of eight offsets (+-L4 .. +-L7, from the density); the colour modes raise some
// channels and lower the others.

#include <array>
#include <cstdint>

#include "filters/engines/filter_common_buff.h"

enum NoiseColour : int32_t {
    kNoiseMono = 0,
    kNoiseColour = 1,
    kNoiseRed = 2,
    kNoiseYellow = 3,
    kNoiseGreen = 4,
    kNoiseCyan = 5,
    kNoiseBlue = 6,
    kNoiseMagenta = 7,
};

class FilterNoise : public FilterCommonBuff {
  public:
    static constexpr int32_t kBandLines = 32;
    static constexpr int32_t kDiscardedDraws = 13;

    int32_t density = 50;  // A, 1..100
    int32_t colourMode = kNoiseMono;
    int32_t offsetL7 = 0, offsetL6 = 0, offsetL5 = 0, offsetL4 = 0;
    int32_t bandCounter = 0;

    explicit FilterNoise(const char* name) : FilterCommonBuff(name) {}
    // Computes the offsets from the density and restarts the band count: every run starts alike.
    void margins(JQ::Pinsel::FilterMargins& m) override;
    bool processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                     const JQ::Pinsel::FilterRows& rows) override;

    // The offset of draw r (0..7) for a channel: the signed table in modes 0 and 1; raised
    // channels of the colour modes take only the positive half, lowered ones the negative.
    int32_t offsetFor(int32_t r, int32_t channel) const;
    // Whether the colour mode raises the channel (0 red, 1 green, 2 blue).
    static bool raises(int32_t mode, int32_t channel);
};

class FilterNoiseWithData : public FilterNoise {
  public:
    // Density clamped to 1..100; a colour outside 0..7 acts as 0.
    FilterNoiseWithData(int32_t density, int32_t colour);
};
