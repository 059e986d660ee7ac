#pragma once
// A layer tree flattened tile by tile over background tiles into a bottom-up 24-bit image: the
// loop the clipboard copy and the wrapper's bitmap drawing share. Each caller says how one tile
// is rendered and brought to 8 bits.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/bitmap/tiles/tile_list.h"

namespace JQ {

// Fills the three 8-bit colour tiles and the 8-bit opacity of the tree's tile at origin.
using TreeTileRenderer = std::function<void(IntPoint origin, PixBlk8 rgb[3], PixBlk8& cover)>;

// The image is ceil(width / 64) tiles wide (stride = 192 bytes a tile) and ceil(height / 64)
// tiles high; the tree's rows are the last height rows stored (bottom-up).
struct TreeDib {
    std::vector<uint8_t> bits;
    int32_t stride = 0;
    int32_t rows = 0;
    // The stored rows that hold the tree's height rows.
    std::span<const uint8_t> imageRows(int32_t height) const;
};

TreeDib renderTreeDib(int32_t width, int32_t height, const RgbTiles& background,
                      const TreeTileRenderer& render);

}  // namespace JQ
