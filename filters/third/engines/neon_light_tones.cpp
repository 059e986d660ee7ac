/*
 * Turns two percentages into three brightness thresholds, from which each pixel gets a weight f
 * that blends the mixed colour towards neon inside the band or towards the ground outside it.
 */
#include "filters/third/engines/neon_light_tones.h"

#include <algorithm>

NeonLightTones NeonLightTones::make(int32_t position, int32_t width, const Rgb& neon,
                                    const Rgb& ground) {
    NeonLightTones t;
    const int32_t p = std::clamp(position, 0, 100);
    const int32_t w = std::clamp(width, 0, 100);
    t.centre = p * 65535 / 100;
    // Half the width goes to each side: position 50 and width 20 give centre 32767, half 6553 and
    // a band from 26214 to 39320.
    const int32_t half = w * 65535 / 200;
    t.low = std::max(t.centre - half, 0);
    t.high = std::min(t.centre + half, 65535);
    for (size_t c = 0; c < 3; ++c) {
        t.neon[c] = std::clamp(neon[c], 0, 65535);
        t.ground[c] = std::clamp(ground[c], 0, 65535);
        t.mix[c] = (t.neon[c] + t.ground[c] + 65535) / 3;
    }
    return t;
}

std::array<uint16_t, 3> NeonLightTones::colourOf(int32_t brightness) const {
    const int32_t b = brightness;
    float f = 1.0f;
    const Rgb* towards = &ground;
    // Reaching this branch means low is above 0, and the next one that high is below 65535, so
    // neither divides by zero.
    if (b < low) {
        f = 1.0f - static_cast<float>(b) / static_cast<float>(low);
    } else if (b > high) {
        f = 1.0f - static_cast<float>(65535 - b) / static_cast<float>(65535 - high);
    } else {
        towards = &neon;
        // With width 0 the band is a single brightness; f then stays 1 and gives pure neon.
        if (b > centre && high != centre)
            f = 1.0f - static_cast<float>(b - centre) / static_cast<float>(high - centre);
        else if (b <= centre && low != centre)
            f = 1.0f - static_cast<float>(centre - b) / static_cast<float>(centre - low);
    }
    std::array<uint16_t, 3> out{};
    for (size_t c = 0; c < 3; ++c) {
        const float v =
            (1.0f - f) * static_cast<float>(mix[c]) + f * static_cast<float>((*towards)[c]);
        out[c] = static_cast<uint16_t>(std::clamp(static_cast<int32_t>(v), 0, 65535));
    }
    return out;
}
