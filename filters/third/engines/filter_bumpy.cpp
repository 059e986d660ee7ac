/*
 * Finds carved edges by comparing each pixel's posterised luminance with five samples above it,
 * and writes one grey value to all three colour planes. getMargins must run first, since it
 * derives from levels the step, scale and divisor that processBand uses.
 */
#include "filters/third/engines/filter_bumpy.h"

#include <algorithm>

void FilterBumpy::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                             int32_t& bandRows, int32_t& writeMode) {
    top = distance;
    bottom = kBandRows + distance;
    left = right = distance;
    bandRows = kBandRows;
    writeMode = 1;
    const int32_t steps = std::clamp(levels, 1, 9);
    // Five times 65535, divided by the steps: the sum reached when all five samples are one level
    // brighter.
    k1_ = 327675 / steps;
    step_ = 65535.0f / float(steps + 1);
    scale_ = 65535.0f / float(steps);
    threshold = 0;
}

bool FilterBumpy::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    const int32_t w = band.width;
    const int32_t h = band.area.bottom - band.area.top + 1;
    const int32_t firstRow = band.originY - band.area.top;  // area row of band row 0
    const int32_t d = distance;
    // The posterised level at band-relative (x, y), read clamped to the area.
    const auto level = [&](int32_t x, int32_t y) -> int32_t {
        x = std::clamp(x, 0, w - 1);
        // Clamping is done in area rows, then undone: with firstRow 32, y -40 becomes area row 0,
        // which is band row -32.
        const int32_t row = std::clamp(y + firstRow, 0, h - 1) - firstRow;
        const int64_t at = row * band.stride + x;
        if (band.srcOpacity[at] == 0) return 0;
        const int32_t lum = toneLuminance(band.src[0][at], band.src[1][at], band.src[2][at]);
        const auto q = static_cast<int32_t>(float(lum) / step_);
        const auto v = static_cast<int32_t>(float(q) * scale_);
        // With levels 4, full white gives q 5 and v 81918, so the top must be cut to 65535.
        return v > 65280 ? 65535 : v;
    };
    for (int32_t n = 0; n < kBandRows; ++n) {
        for (int32_t x = 0; x < w; ++x) {
            const int32_t g = level(x, n);
            int32_t o = g > threshold ? 65535 : 40960;
            // The top level can't be darker than a sample, so the five lookups are skipped.
            if (g != 65535) {
                const int32_t v =
                    5 * g - (level(x, n - d) + level(x, n - d - 1) + level(x - d, n - d - 2) +
                             level(x + d, n - d - 2) + level(x, n - d - 3));
                // With levels 4 and g 49151, one white sample among five equal to g gives 52427,
                // held to 40960; two give 39320.
                if (v < 0)
                    o = std::clamp(static_cast<int32_t>(v * 65535.0 / k1_ + 65535.0), 0, 40960);
            }
            const int64_t at = n * band.stride + x;
            for (int32_t c = 0; c < 3; ++c) band.dst[c][at] = static_cast<uint16_t>(o);
        }
    }
    return true;
}
