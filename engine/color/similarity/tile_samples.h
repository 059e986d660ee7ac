#pragma once
// Read pointers to the samples of a set of 16-bit tiles, prepared once per kernel call: a block
// is read in place, uniform 0 and 0xFFFF from the shared constant rows, any other uniform value
// from a row of this object.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"

namespace JQ {

class TileSamples {
  public:
    explicit TileSamples(std::span<const PixBlk16* const> tiles);
    // One optional tile: no rows when it is null.
    explicit TileSamples(const PixBlk16* tile)
        : TileSamples(tile ? std::span<const PixBlk16* const>(&tile, 1)
                           : std::span<const PixBlk16* const>()) {}
    TileSamples(const TileSamples&) = delete;
    TileSamples& operator=(const TileSamples&) = delete;

    const uint16_t* operator[](size_t i) const { return rows_[i]; }
    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }

  private:
    std::vector<const uint16_t*> rows_;
    std::vector<uint16_t> expanded_;  // kTileSamples per tile whose value needs a row
};

// True when every tile holds one uniform value and no block.
bool allUniform(std::span<const PixBlk16* const> tiles);

}  // namespace JQ
