/*
 * Converts between integer HLS and 24-bit colours. hlsToColorRef finds the lowest and highest
 * channel level in percent and lets hlsChannel place each channel between them by hue;
 * colorRefToHls works back from the channel extremes. Every step rounds to whole units, so a round
 * trip need not return the same colour.
 */
#include "filters/hue/hls_colour.h"

#include <algorithm>
#include <cstdlib>

int32_t mulDivRounded(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    const int64_t p = int64_t{a} * b;
    // Rounding works on magnitudes and the sign returns afterwards: -5 x 1 / 2 gives -3, as 5 x 1
    // / 2 gives 3.
    const int64_t q = (std::llabs(p) + std::llabs(int64_t{c}) / 2) / std::llabs(int64_t{c});
    return static_cast<int32_t>((p < 0) != (c < 0) ? -q : q);
}

int32_t hlsChannel(int32_t h, int32_t m1, int32_t m2) {
    h %= 360;
    // Blue is asked for at h - 120, which is negative for hues below 120, where blue is at its
    // lowest.
    if (h < 0) return m1;
    if (h < 60) return m1 + mulDivRounded(m2 - m1, h, 60);
    if (h < 180) return m2;
    if (h < 240) return m1 + mulDivRounded(m2 - m1, 240 - h, 60);
    return m1;
}

uint32_t hlsToColorRef(int32_t h, int32_t s, int32_t l) {
    s = std::clamp(s, 0, 100);
    l = std::clamp(l, 0, 100);
    h %= 360;
    if (h < 0) h += 360;
    int32_t m1, m2;
    if (l > 50) {
        const int32_t d = mulDivRounded(l, 100 - s, 100);
        m1 = 2 * l - s - d;
        m2 = s + d;
    } else {
        m1 = mulDivRounded(l, 100 - s, 100);
        m2 = 2 * l - m1;
    }
    const auto channel = [&](int32_t hue) {
        return static_cast<uint32_t>(
            std::clamp(mulDivRounded(hlsChannel(hue, m1, m2), 255, 100), 0, 255));
    };
    return channel(h + 120) | channel(h) << 8 | channel(h - 120) << 16;
}

std::array<int32_t, 3> colorRefToHls(uint32_t rgb) {
    const int32_t r = static_cast<int32_t>(rgb & 0xFF), g = static_cast<int32_t>(rgb >> 8 & 0xFF),
                  b = static_cast<int32_t>(rgb >> 16 & 0xFF);
    const int32_t mx = std::max({r, g, b}), mn = std::min({r, g, b});
    int32_t l = mulDivRounded(mx + mn, 100, 510);
    int32_t h = 0, s = 0;
    if (mx != mn) {
        const int32_t delta = mx - mn;
        // Unequal channels keep both divisors above zero.
        s = mulDivRounded(delta, 100, l > 50 ? 510 - mx - mn : mx + mn);
        if (r == mx)
            h = mulDivRounded(g - b, 60, delta);
        else if (g == mx)
            h = mulDivRounded(b - r, 60, delta) + 120;
        else
            h = mulDivRounded(r - g, 60, delta) + 240;
        // Red highest with blue above green gives a negative angle: (255, 0, 128) yields -30,
        // stored as 330.
        if (h < 0) h += 360;
        if (h > 360) h -= 360;
    }
    return {h, std::clamp(s, 0, 100), std::clamp(l, 0, 100)};
}
