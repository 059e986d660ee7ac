/*
 * Adds repeatable noise to the first three channels. margins must run before the first band, since
 * it derives the four offsets from the density and resets bandCounter. Each processRows call then
 * seeds the generator with that counter, turns draws into offsets through offsetFor and advances
 * the counter, so the noise depends on the order of the bands.
 */
#include "filters/engines/filter_noise.h"

#include <algorithm>

#include "filters/common/runtime_random.h"

FilterNoiseWithData::FilterNoiseWithData(int32_t d, int32_t colour) : FilterNoise("ノイズ") {
    density = d <= 1 ? 1 : (d > 99 ? 100 : d);
    colourMode = (colour >= kNoiseMono && colour <= kNoiseMagenta) ? colour : kNoiseMono;
}

void FilterNoise::margins(JQ::Pinsel::FilterMargins& m) {
    m = JQ::Pinsel::FilterMargins{0, kBandLines, 0, 0, kBandLines, 1};
    const int32_t a = density;
    // Density 50 gives 51200, 44800, 25600 and 19200 for L7 down to L4.
    offsetL7 = 1024 * a;
    offsetL6 = 256 * (3 * a + a / 2);
    offsetL5 = 512 * a;
    offsetL4 = 256 * (a + a / 2);
    bandCounter = 0;
}

bool FilterNoise::raises(int32_t mode, int32_t channel) {
    // Red, green, blue of each colour mode 2..7.
    static constexpr std::array<std::array<bool, 3>, 6> table{{{true, false, false},
                                                               {true, true, false},
                                                               {false, true, false},
                                                               {false, true, true},
                                                               {false, false, true},
                                                               {true, false, true}}};
    // Valid for modes 2 to 7 only; offsetFor returns earlier for modes 0 and 1.
    return table[static_cast<size_t>(mode - kNoiseRed)][static_cast<size_t>(channel)];
}

int32_t FilterNoise::offsetFor(int32_t r, int32_t channel) const {
    const std::array<int32_t, 8> offsets{-offsetL7, -offsetL6, -offsetL5, -offsetL4,
                                         offsetL4,  offsetL5,  offsetL6,  offsetL7};
    const int32_t offset = offsets[static_cast<size_t>(r)];
    if (colourMode == kNoiseMono || colourMode == kNoiseColour) return offset;
    // In red mode at density 50, draw 6 adds 44800 to red and leaves green and blue, while draw 1
    // leaves red and takes 44800 from the other two.
    if (raises(colourMode, channel)) return r >= 4 ? offset : 0;
    return r <= 3 ? offset : 0;
}

bool FilterNoise::processRows(JQ::Pinsel::Engine&, const ::BoundRect&,
                              const JQ::Pinsel::FilterRows& rows) {
    seedRuntimeRandom(static_cast<uint32_t>(bandCounter));
    // The number of discarded draws is part of the result: changing it shifts the noise of every
    // band.
    for (int32_t i = 0; i < kDiscardedDraws; ++i) runtimeRandom();
    const int32_t channels = std::min(rows.channelCount(), 3);
    // Every row of the band draws, those in the bottom margin too, so the sequence of a band
    // does not depend on where the work area ends.
    for (int32_t y = 0; y < kBandLines; ++y) {
        const int64_t row = int64_t{y} * rows.stride;
        for (int32_t x = 0; x < rows.width; ++x) {
            int32_t r = 0;
            for (int32_t j = 0; j < 3; ++j) {
                // One draw serves all channels of a pixel except in kNoiseColour, where each has
                // its own. Drawing comes before the channel check, so layers with fewer channels
                // use up the same sequence.
                if (j == 0 || colourMode == kNoiseColour) r = runtimeRandom() % 8;
                if (j >= channels) continue;
                uint16_t& v = rows.result[static_cast<size_t>(j)][row + x];
                // At full density L7 is 102400, beyond the 16-bit range, so the sum is clamped in
                // 64 bits.
                v = static_cast<uint16_t>(
                    std::clamp<int64_t>(int64_t{v} + offsetFor(r, j), 0, 65535));
            }
        }
    }
    ++bandCounter;
    return true;
}
