#include "filters/light/flare_plot.h"

#include <algorithm>

#include "engine/bitmap/tiles/tile_arith.h"

namespace {

// value + r' * (target - value) / 65536 with r' = r + (r >> 15); the product passes 2^31, so
// it is taken in 64 bits and divided toward zero as the 32-bit form did.
uint16_t flareMix(uint16_t value, uint32_t target, uint16_t r) {
    const int64_t weight = int64_t{r} + (r >> 15);
    const int64_t v = value + weight * (static_cast<int64_t>(target) - value) / 65536;
    return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 65535));
}

}  // namespace

uint16_t flarePlotChannel(uint16_t e, float h, uint16_t d, uint16_t a, uint16_t m) {
    const auto painted =
        static_cast<uint32_t>(std::clamp(static_cast<float>(e) * h, 0.0f, 65535.0f));
    // Screen blend; (65535 - x) * (65535 - d) needs the full unsigned range.
    const uint32_t t = 65535u - ((65535u - painted) * (65535u - d)) / 65536u;
    if (a == m) return static_cast<uint16_t>(t);
    if (a == 0) return e;
    if (m == 0) return d;
    if (a < m) return flareMix(e, t, JQ::ratio16(a, m));
    return flareMix(d, t, JQ::ratio16(m, a));
}

uint16_t flarePlotOpacity(uint16_t a, uint16_t m) {
    const uint32_t k = uint32_t{m} * (65535u - a) / 65536u;
    return static_cast<uint16_t>(std::min<uint32_t>(a + k + (k >> 15), 65535u));
}

void flarePlot(const EffectRegion& p, int64_t x, int64_t y, const FlareColour& colour, float h) {
    if (!p.inside(x, y)) return;
    const float coverage = h > 0.0f ? std::min(h, 1.0f) : 0.0f;  // NaN paints nothing
    const auto m = static_cast<uint16_t>(coverage * 65535.0f);
    const int64_t i = p.at(x, y);
    const uint16_t a = p.resultOpacity[i];
    for (size_t c = 0; c < 3; ++c)
        p.result[c][i] = flarePlotChannel(colour[c], coverage, p.result[c][i], a, m);
    p.resultOpacity[i] = flarePlotOpacity(a, m);
}
