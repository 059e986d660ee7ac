/*
 * Reduces a 64 x 64 tile to flat cells by replacing each cell with the mean of its masked samples.
 * The colour tiles are averaged under opacity and coverage together, the opacity tile under
 * coverage alone, so fully transparent pixels do not tint a cell's colour. The cell counts that
 * steer this are also what the extra record stores.
 */
#include "engine/pinsel/filter_mozaic3.h"

#include <algorithm>

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/tiles/pix_blk16.h"

namespace JQ::Pinsel {

namespace {

constexpr int32_t kSide = 64;
constexpr int32_t kBlockMarker = 99999998;
constexpr int32_t kNoBlockMarker = 99999999;

// Cell boundaries (k + 1) * 64 / n, at least one cell.
int32_t mozaicEdge(int32_t k, int32_t n) {
    // For n = 3 the edges are 21, 42 and 64, so the remainder is spread over the cells and the
    // last edge is exactly 64. With n clamped to 1-64 no cell is empty.
    return (k + 1) * kSide / n;
}

void mozaicAverage(PixBlk16& tile, const PixBlk16& mask, int32_t columns, int32_t rows) {
    const int32_t c = std::clamp(columns, 1, kSide);
    const int32_t n = std::clamp(rows, 1, kSide);
    uint16_t* samples = tile.writableData();
    // The loop step computes top before it increments i, so the new top is the bottom of the row
    // just done. The column loop works the same way.
    for (int32_t i = 0, top = 0; i < n; top = mozaicEdge(i, n), ++i) {
        const int32_t bottom = mozaicEdge(i, n);
        for (int32_t k = 0, left = 0; k < c; left = mozaicEdge(k, c), ++k) {
            const int32_t right = mozaicEdge(k, c);
            uint64_t sum = 0;
            uint32_t count = 0;
            for (int32_t y = top; y < bottom; ++y)
                for (int32_t x = left; x < right; ++x)
                    if (mask.getPix(x, y) != 0) {
                        sum += samples[y * kSide + x];
                        ++count;
                    }
            // Skipping here also prevents a division by zero.
            if (count == 0) continue;
            // The mean is truncated and then fills the whole cell, including pixels the mask left
            // out of the sum.
            const auto mean = static_cast<uint16_t>(sum / count);
            for (int32_t y = top; y < bottom; ++y)
                std::fill(samples + y * kSide + left, samples + y * kSide + right, mean);
        }
    }
}

}  // namespace

void FilterMozaic3::block(std::span<PixBlk16* const> colour, PixBlk16& opacity,
                          const PixBlk16& coverage) const {
    // Working on a copy keeps the opacity tile unchanged for its own average below.
    PixBlk16 mask = opacity;
    mask.intersect(coverage);
    for (PixBlk16* tile : colour)
        if (tile) mozaicAverage(*tile, mask, columns, rows);
    mozaicAverage(opacity, coverage, columns, rows);
}

void FilterMozaic3::writeExtra(ARCBase& arc, int32_t writingMode) const {
    arc.writeInt(columns);
    arc.writeInt(rows);
    if (writingMode == 1) {
        arc.writeInt(kBlockMarker);
        arc.writeInt(0);
    } else {
        arc.writeInt(kNoBlockMarker);
    }
}

}  // namespace JQ::Pinsel
