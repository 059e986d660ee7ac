// The mosaic kernels: cells of a tile take the average of their weighted samples. FilterMozaic2
// lays cells of n pixels from the tile's corner, FilterMozaic3 splits the tile into a x b cells.
#include <algorithm>
#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/filter/point/point_filters.h"

namespace JQ::Pinsel {

namespace {

constexpr int32_t kMozaicSide = 64;

// Cell edges 0 = e0 < e1 < ... = 64 of cells n pixels wide; the last cell stops at the edge.
std::vector<int32_t> mozaicSizedEdges(int32_t n) {
    std::vector<int32_t> edges{0};
    while (edges.back() < kMozaicSide) edges.push_back(std::min(kMozaicSide, edges.back() + n));
    return edges;
}

// Edges of `count` cells splitting the tile: 64 j / count.
std::vector<int32_t> mozaicSplitEdges(int32_t count) {
    // Past 64 cells every pixel is its own cell (or an empty one): the same as 64.
    count = std::min(count, kMozaicSide);
    std::vector<int32_t> edges;
    for (int64_t j = 0; j <= count; ++j)
        edges.push_back(static_cast<int32_t>(kMozaicSide * j / count));
    return edges;
}

// Averages each cell of tile over the samples whose weight is not 0; cells with none stay.
void mozaicAverage(PixBlk16& tile, const uint16_t* weight, const std::vector<int32_t>& xs,
                   const std::vector<int32_t>& ys) {
    uint16_t* s = tile.writableData();
    for (size_t r = 0; r + 1 < ys.size(); ++r) {
        for (size_t c = 0; c + 1 < xs.size(); ++c) {
            uint64_t sum = 0;
            uint32_t count = 0;
            for (int32_t y = ys[r]; y < ys[r + 1]; ++y)
                for (int32_t x = xs[c]; x < xs[c + 1]; ++x)
                    if (weight[y * kMozaicSide + x] != 0) {
                        sum += s[y * kMozaicSide + x];
                        ++count;
                    }
            if (count == 0) continue;
            const auto v = static_cast<uint16_t>(sum / count);
            for (int32_t y = ys[r]; y < ys[r + 1]; ++y)
                std::fill(s + y * kMozaicSide + xs[c], s + y * kMozaicSide + xs[c + 1], v);
        }
    }
    tile.dirty = 1;
}

// Colour under transparency x mask, then the transparency under the mask.
void mozaicTiles(std::span<PixBlk16* const> colour, PixBlk16& transparency, const PixBlk16& mask,
                 const std::vector<int32_t>& xs, const std::vector<int32_t>& ys) {
    PixBlk16 weights(transparency);
    weights.intersect(mask);
    std::vector<uint16_t> scratch(2 * kMozaicSide * kMozaicSide);
    const uint16_t* w = weights.readData(scratch.data());
    for (PixBlk16* tile : colour)
        if (tile) mozaicAverage(*tile, w, xs, ys);
    mozaicAverage(transparency, mask.readData(scratch.data() + kMozaicSide * kMozaicSide), xs, ys);
}

std::vector<PixBlk16*> mozaicPlanes(TileList& colour) {
    std::vector<PixBlk16*> planes;
    for (int32_t i = 0; i < colour.size(); ++i) planes.push_back(&colour[i]);
    return planes;
}

}  // namespace

int32_t FilterMozaic2::applyBlock(Engine&, IntPoint, TileList& colour, PixBlk16& transparency,
                                  PixBlk16& mask) {
    // A cell size below 1 would never advance: nothing changes.
    if (cellSize < 1) return mergeNothing;
    const std::vector<int32_t> edges = mozaicSizedEdges(cellSize);
    mozaicTiles(mozaicPlanes(colour), transparency, mask, edges, edges);
    return mergeColourAndTransparency;
}

bool FilterMozaic3::block(std::span<PixBlk16* const> colour, PixBlk16& opacity,
                          const PixBlk16& coverage) const {
    // Counts below 1 would divide by zero: nothing changes.
    if (columns < 1 || rows < 1) return false;
    mozaicTiles(colour, opacity, coverage, mozaicSplitEdges(columns), mozaicSplitEdges(rows));
    return true;
}

int32_t FilterMozaic3::applyBlock(Engine&, IntPoint, TileList& colour, PixBlk16& transparency,
                                  PixBlk16& mask) {
    return block(mozaicPlanes(colour), transparency, mask) ? mergeColourAndTransparency
                                                           : mergeNothing;
}

}  // namespace JQ::Pinsel
