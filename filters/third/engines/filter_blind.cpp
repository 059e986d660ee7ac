/*
 * Paints a white ground and then, slat by slat, bars whose shades follow the brightness of the
 * picture beneath them. getMargins sets the band height to one slat and resets the slat counter,
 * so it has to run before the first processBand; each band that is drawn moves the counter on by
 * one.
 */
#include "filters/third/engines/filter_blind.h"

#include <algorithm>
#include <array>
#include <vector>

#include "filters/third/engines/blind_bars.h"

bool FilterBlind::initialColor(JQ::FBitmap*, JQ::FBitmap*, JQ::FColorValue& colour,
                               uint16_t& opacity) {
    colour = JQ::FColorValue(JQ::FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF));
    opacity = 0xFFFF;
    return true;
}

void FilterBlind::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                             int32_t& bandRows, int32_t& writeMode) {
    top = bottom = left = right = slatSize;
    bandRows = slatSize;
    writeMode = 1;
    slatIndex_ = 0;
}

bool FilterBlind::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    const int32_t w = band.width;
    const int32_t h = band.area.bottom - band.area.top + 1;
    // Slats that would start below the area draw nothing: with 25 rows and slats of 10, indexes 0
    // to 2 pass and 3 stops here. The product is 64-bit so that it cannot overflow.
    if (int64_t{slatIndex_} * slatSize >= h) return true;

    // Per column: the three channel sums and the count of the slat's counted pixels. 200 rows of
    // 65535 fit 32 bits; the windows add up to 200 columns, so the window sums are 64-bit.
    std::vector<std::array<uint32_t, 4>> columns(static_cast<size_t>(w));
    // Reads the full slatSize rows even where band.rows is smaller, so the buffers must hold the
    // rows beneath the band. Summing by column first lets overlapping windows share the work.
    for (int32_t r = 0; r < slatSize; ++r) {
        const int64_t row = r * band.stride;
        for (int32_t x = 0; x < w; ++x) {
            const int64_t i = row + x;
            if (band.coverage[i] == 0 || band.srcOpacity[i] == 0) continue;
            auto& sum = columns[static_cast<size_t>(x)];
            for (size_t c = 0; c < 3; ++c) sum[c] += band.src[c][i];
            ++sum[3];
        }
    }
    // The window is slatSize wide but the bar only barStep: with 10 and 5, the window at x = 5
    // averages columns 5 to 14 and the bar fills 5 to 9. barStep must be positive or the loop
    // would not advance.
    for (int32_t x = 0; x < w; x += barStep) {
        std::array<uint64_t, 4> window{};
        for (int32_t k = x; k < std::min(x + slatSize, w); ++k)
            for (size_t c = 0; c < 4; ++c) window[c] += columns[static_cast<size_t>(k)][c];
        // A window without counted pixels keeps brightness 0, the same as black.
        int32_t brightness = 0;
        if (window[3] != 0) {
            std::array<int32_t, 3> mean{};
            for (size_t c = 0; c < 3; ++c)
                mean[c] = static_cast<int32_t>(window[c] / window[3]) & 0xFFFF;
            brightness = (76 * mean[0] + 151 * mean[1] + 29 * mean[2]) / 256;
        }
        const std::vector<int32_t> shades =
            blindBarRows(barType, blindDarkness(brightness, slatSize), slatSize);
        const int32_t end = std::min(x + barStep, w);
        for (int32_t r = 0; r < band.rows && r < slatSize; ++r) {
            const int32_t shade = shades[static_cast<size_t>(r)];
            // A negative shade means no bar in this row, so the ground stays.
            if (shade < 0) continue;
            const int64_t row = r * band.stride;
            for (size_t c = 0; c < 3; ++c)
                std::fill(band.dst[c] + row + x, band.dst[c] + row + end,
                          static_cast<uint16_t>(shade));
        }
    }
    ++slatIndex_;
    return true;
}
