/*
 * Recolours each pixel by its smoothed brightness; the tones are made in getMargins, which has to
 * run again before changed settings show.
 */
#include "filters/third/engines/filter_neon_light.h"

#include <algorithm>

void FilterNeonLight::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                                 int32_t& bandRows, int32_t& writeMode) {
    top = bottom = left = right = 1;
    bandRows = 1;
    writeMode = 1;
    bandIndex_ = 0;
    tones_ = NeonLightTones::make(position, width, neonColor, groundColor);
}

bool FilterNeonLight::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    const int32_t w = band.width;
    const int32_t row = band.originY - band.area.top;
    const int32_t lastRow = band.area.bottom - band.area.top;
    // Row offsets (in samples) of the rows above and below, held to the area's first and last.
    const int64_t up = row > 0 ? -band.stride : 0;
    const int64_t down = row < lastRow ? band.stride : 0;
    for (int32_t x = 0; x < w; ++x) {
        const int64_t left = x > 0 ? x - 1 : 0;
        const int64_t right = x < w - 1 ? x + 1 : w - 1;
        // A neighbour outside the area is replaced by the pixel itself, which then counts more
        // than once: three times in the corner of a larger area, with the divisor still 5.
        const int64_t at[5] = {x, left, x + up, right, x + down};
        int64_t sum = 0;
        int32_t count = 0;
        for (const int64_t i : at) {
            if (band.srcOpacity[i] == 0) continue;
            // The weights add up to 256, so white keeps 65535 after the shift.
            sum += (76 * band.src[0][i] + 151 * band.src[1][i] + 29 * band.src[2][i]) >> 8;
            ++count;
        }
        // count is 0 when all five samples are transparent; brightness 0 is used then.
        const auto brightness = static_cast<int32_t>(count ? sum / count : 0);
        const auto colour = tones_.colourOf(brightness);
        for (size_t c = 0; c < 3; ++c) band.dst[c][x] = colour[c];
    }
    ++bandIndex_;
    return true;
}
