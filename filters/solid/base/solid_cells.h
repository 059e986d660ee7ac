#pragma once
// What the block engines (tile, twist, patchwork, beads, circle) share about a band: sample
// positions relative to the band's first point, and the average colour and opacity of a cell.

#include <array>
#include <cstdint>
#include <span>

#include "filters/third/base/effect_engine.h"

// The sample index of band position (x, y); negative positions reach into the margins.
inline int64_t solidAt(const EffectBand& band, int32_t x, int32_t y) {
    return int64_t{y} * band.stride + x;
}

// Columns x0..x1 (inclusive) of band row y.
struct CellSpan {
    int32_t y = 0, x0 = 0, x1 = 0;
};

// A cell's averages: colours over the pixels both selected and not transparent, opacity over
// the selected pixels (0 where none counts).
struct CellAverage {
    std::array<uint16_t, 3> colour{};
    uint16_t opacity = 0;
};

// Averages of the first three channels over the spans. Sums are 64-bit: a cell of a million
// pixels overflows 32 bits.
CellAverage averageCellSpans(const EffectBand& band, std::span<const CellSpan> spans);
// The same over the w x h block with its top-left corner at (x, y).
CellAverage averageCellBlock(const EffectBand& band, int32_t x, int32_t y, int32_t w, int32_t h);
