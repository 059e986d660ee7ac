/*
 * Adds a disc of light per cell to what the destination already holds. getMargins derives
 * baseRadius and the row limits, so it must come before circleBand, which averages each cell,
 * turns its brightness into a radius and adds the colour pixel by pixel. The sum is capped at
 * 65535, so overlapping discs brighten each other without wrapping round.
 */
#include "filters/solid/engines/filter_circle.h"

#include <algorithm>
#include <cmath>

#include "filters/solid/base/solid_cells.h"

bool FilterCircle::initialColor(JQ::FBitmap*, JQ::FBitmap*, JQ::FColorValue& colour,
                                uint16_t& opacity) {
    colour = JQ::FColorValue(JQ::FColor16{0, 0, 0, 0xFFFF});
    opacity = 0xFFFF;
    return true;
}

void FilterCircle::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                              int32_t& bandRows, int32_t&) {
    // For cellSize 16 and enlargement 1, c is 7, baseRadius about 10.9 and e 3, which gives a top
    // margin of 6, a bottom margin of 22 and writable rows -6 to 37.
    const int32_t c = (cellSize - 1) / 2;
    baseRadius = std::sqrt(static_cast<float>(2 * c * c)) + 1.0f;
    const int32_t e = std::abs(
        static_cast<int32_t>(static_cast<float>(c) - baseRadius * static_cast<float>(enlargement)));
    top = e + 3;
    bottom = e + cellSize + 3;
    left = right = 0;
    bandRows = cellSize;
    firstRow_ = -top;
    endRow_ = cellSize + bottom;
    sizeCopy = cellSize;
    bandCounter = 0;
    bandOffset = 0;
}

void FilterCircle::circleBand(const EffectBand& band) {
    if (band.channels < 3) return;
    const int32_t g = cellSize, a = enlargement;
    const float r0 = baseRadius;
    cellCount = band.width / g + (band.width % g != 0 ? 1 : 0);
    for (int32_t cell = 0; cell < cellCount; ++cell) {
        const int32_t x0 = cell * g;
        CellAverage average;
        // No margin beside the band: the last cell averages only its columns inside the band.
        if (!band.tileFlags || band.tileFlags[x0] != 0)
            average = averageCellBlock(band, x0, 0, std::min(g, band.width - x0), g);
        const uint32_t Y =
            (76u * average.colour[0] + 151u * average.colour[1] + 29u * average.colour[2]) >> 8;
        // The radius grows linearly with brightness, from r0 for black to a * r0 for white.
        const float t = r0 + static_cast<float>(Y) * r0 * static_cast<float>(a - 1) / 65535.0f;
        const float m = a == 1 ? 2.0f : static_cast<float>(a);
        const float strength = r0 / (0.68f * m * t * t);
        const auto w = static_cast<int32_t>(std::floor(static_cast<float>(g - 1) / 2.0f - t));
        const auto n = static_cast<int32_t>(2.0f * (t + 1.0f));
        const uint16_t o = average.opacity;
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) {
                const int32_t x = x0 + w + j;
                // The disc's square usually overhangs its cell, so pixels beside the band or
                // outside the buffered rows are dropped here.
                if (x < 0 || x >= band.width || w + i < firstRow_ || w + i >= endRow_) continue;
                const float dx = static_cast<float>(j) - t, dy = static_cast<float>(i) - t;
                const float H = std::sqrt(dx * dx + dy * dy);
                if (!(H < t)) continue;
                const float f = t - H;
                const int64_t at = solidAt(band, x, w + i);
                if (!(band.dst[0][at] == 65535 && band.dst[1][at] == 65535 &&
                      band.dst[2][at] == 65535))
                    for (size_t c = 0; c < 3; ++c) {
                        // The light grows with the distance H from the centre, where it is zero,
                        // and fades over the last pixel before the rim.
                        const float add = strength * H * (f >= 1.0f ? 1.0f : f) *
                                          static_cast<float>(average.colour[c]);
                        const uint32_t more = add >= 65535.0f ? 65535u : static_cast<uint32_t>(add);
                        band.dst[c][at] =
                            static_cast<uint16_t>(std::min(band.dst[c][at] + more, 65535u));
                    }
                if ((band.dstOpacity[at] & o) != 65535) {
                    const uint32_t k =
                        f >= 1.0f ? o : static_cast<uint32_t>(f * static_cast<float>(o));
                    // Multiplies the two transparencies, so opacity builds up: k and destination
                    // both 32768 give L = 16383 and a result of 49152. The largest product still
                    // fits 32 bits.
                    const uint32_t L = ((65535u - k) * (65535u - band.dstOpacity[at])) >> 16;
                    band.dstOpacity[at] = static_cast<uint16_t>(L < 32768 ? 65535 - L : 65536 - L);
                }
            }
        bandOffset = g * bandCounter;
    }
    ++bandCounter;
}
