/*
 * Converts a window's brightness into a bar length in slat rows, then into a shade for each row,
 * with partial rows carrying the fraction.
 */
#include "filters/third/engines/blind_bars.h"

#include <algorithm>
#include <cmath>

int32_t blindBarStep(int32_t smoothing, int32_t slatSize) {
    // The inner max keeps the upper bound at 1 or more, as std::clamp needs; smoothing 30 with 20
    // rows gives 14.
    return std::clamp((100 - smoothing) * slatSize / 100, 1, std::max(slatSize, 1));
}

float blindDarkness(int32_t brightness, int32_t slatSize) {
    return static_cast<float>((65535 - brightness) * slatSize) * 0.000015259022f;
}

std::vector<int32_t> blindBarRows(int32_t barType, float darkness, int32_t slatSize) {
    std::vector<int32_t> rows(static_cast<size_t>(std::max(slatSize, 0)), -1);
    auto set = [&](int32_t row, int32_t shade) {
        if (row >= 0 && row < slatSize) rows[static_cast<size_t>(row)] = shade;
    };
    const auto whole = static_cast<int32_t>(darkness);
    const float frac = darkness - static_cast<float>(whole);
    if (barType == blindBarsFromTop) {
        for (int32_t r = 0; r < whole && r < slatSize; ++r) set(r, 0);
        const auto g = static_cast<int32_t>(65535.0f - frac * 65535.0f);
        // A shade of 65535 means no fraction is left, so the row stays at -1. Darkness 3.25 gives
        // three black rows and then 49151.
        if (g != 65535) set(whole, g);
        return rows;
    }
    float e = frac;
    int32_t black = 0;
    if (whole > 0) {
        const bool odd = whole % 2 != 0;
        // The fraction is split over both ends: 3.5 gives 0.25 + 3 + 0.25, and 4.5 gives 0.75 + 3
        // + 0.75.
        e = odd ? frac / 2.0f : frac / 2.0f + 0.5f;
        black = odd ? whole : whole - 1;
    }
    const auto g = static_cast<int32_t>((1.0f - e) * 65535.0f);
    int32_t row = std::max(slatSize / 2 - (whole + 1) / 2, 0);
    if (g != 65535) set(row++, g);
    for (int32_t k = 0; k < black; ++k) set(row++, 0);
    // With no black rows the single shaded row already holds the whole fraction, so a second would
    // double it.
    if (g != 65535 && black > 0) set(row, g);
    return rows;
}
