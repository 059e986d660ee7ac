/*
 * Averages the colour and opacity of a cell, given either as row spans or as a block. Both entry
 * points feed their pixels into a SolidCellSums and let it divide once at the end, so rounding
 * down happens only there.
 */
#include "filters/solid/base/solid_cells.h"

namespace {

struct SolidCellSums {
    std::array<uint64_t, 3> colour{};
    uint64_t colourCount = 0, opacity = 0, opacityCount = 0;

    void add(const EffectBand& band, int64_t at) {
        if (band.coverage[at] == 0) return;
        const uint16_t o = band.srcOpacity[at];
        opacity += o;
        ++opacityCount;
        // Fully transparent pixels lower the opacity average but lend no colour: opacities 0 and
        // 60000 average 30000, with the colour of the second pixel alone.
        if (o == 0) return;
        for (size_t c = 0; c < 3; ++c) colour[c] += band.src[c][at];
        ++colourCount;
    }
    CellAverage average() const {
        CellAverage a;
        if (colourCount != 0)
            for (size_t c = 0; c < 3; ++c)
                a.colour[c] = static_cast<uint16_t>(colour[c] / colourCount);
        if (opacityCount != 0) a.opacity = static_cast<uint16_t>(opacity / opacityCount);
        return a;
    }
};

}  // namespace

CellAverage averageCellSpans(const EffectBand& band, std::span<const CellSpan> spans) {
    SolidCellSums sums;
    for (const CellSpan& s : spans)
        for (int32_t x = s.x0; x <= s.x1; ++x) sums.add(band, solidAt(band, x, s.y));
    return sums.average();
}

CellAverage averageCellBlock(const EffectBand& band, int32_t x, int32_t y, int32_t w, int32_t h) {
    SolidCellSums sums;
    for (int32_t r = y; r < y + h; ++r)
        for (int32_t c = x; c < x + w; ++c) sums.add(band, solidAt(band, c, r));
    return sums.average();
}
