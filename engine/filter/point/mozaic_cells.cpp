// The mosaic kernel: cells of a tile take the average of their weighted samples.
#include <algorithm>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/filter/point/point_filters.h"

namespace JQ::Pinsel {

namespace {

constexpr int32_t kMozaicSide = 64;

// Averages each cell of tile over the samples whose weight is not 0; cells with none stay.
void mozaicAverage(PixBlk16& tile, const uint16_t* weight, int32_t cell) {
    uint16_t* s = tile.writableData();
    for (int32_t y0 = 0; y0 < kMozaicSide; y0 += cell) {
        const int32_t y1 = std::min(kMozaicSide, y0 + cell);
        for (int32_t x0 = 0; x0 < kMozaicSide; x0 += cell) {
            const int32_t x1 = std::min(kMozaicSide, x0 + cell);
            uint64_t sum = 0;
            uint32_t count = 0;
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = x0; x < x1; ++x)
                    if (weight[y * kMozaicSide + x] != 0) {
                        sum += s[y * kMozaicSide + x];
                        ++count;
                    }
            if (count == 0) continue;
            const auto v = static_cast<uint16_t>(sum / count);
            for (int32_t y = y0; y < y1; ++y)
                std::fill(s + y * kMozaicSide + x0, s + y * kMozaicSide + x1, v);
        }
    }
    tile.dirty = 1;
}

}  // namespace

int32_t FilterMozaic2::applyBlock(Engine&, IntPoint, TileList& colour, PixBlk16& transparency,
                                  PixBlk16& mask) {
    // A cell size below 1 would never advance: nothing changes.
    if (cellSize < 1) return mergeNothing;
    const int32_t cell = std::min(cellSize, kMozaicSide);
    PixBlk16 weights(transparency);
    weights.intersect(mask);
    alignas(32) static uint16_t scratch[2][kMozaicSide * kMozaicSide];
    const uint16_t* w = weights.readData(scratch[0]);
    for (int32_t i = 0; i < colour.size(); ++i) mozaicAverage(colour[i], w, cell);
    PixBlk16 maskCopy(mask);
    mozaicAverage(transparency, maskCopy.readData(scratch[1]), cell);
    return mergeColourAndTransparency;
}

}  // namespace JQ::Pinsel
