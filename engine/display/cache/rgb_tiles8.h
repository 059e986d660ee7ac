#pragma once
// Three 8-bit tiles (red, green, blue) of one screen tile as the display shows it, and the two
// 8-bit tile operations the view renderer lays its tiles with.

#include <cstdint>

#include "engine/bitmap/tiles/pix_blk8.h"

namespace JQ {

struct RgbTiles8 {
    PixBlk8 planes[3];  // red, green, blue; passed as an array to the display conversions

    PixBlk8& r() { return planes[0]; }
    PixBlk8& g() { return planes[1]; }
    PixBlk8& b() { return planes[2]; }
    const PixBlk8& r() const { return planes[0]; }
    const PixBlk8& g() const { return planes[1]; }
    const PixBlk8& b() const { return planes[2]; }
    // Each tile takes the other's uniform value and a share of its block.
    void assign(const RgbTiles8& other);
};

// level 0: uniform 0; 0xFFFF: unchanged; otherwise each sample times (level >> 8) / 255 on the
// 16-bit scale, high byte kept.
void scaleLevel(PixBlk8& tile, uint16_t level);
// tile moves toward source by mask: uniform 0 leaves it, uniform 0xFFFF makes it a share of
// source, anything else blends.
void mixUnderMask(PixBlk8& tile, const PixBlk8& source, const PixBlk8& mask);

}  // namespace JQ
