/*
 * Copies, scales and blends 8-bit tiles, settling uniform levels and masks early where no blending
 * is needed.
 */
#include "engine/display/cache/rgb_tiles8.h"

#include "engine/bitmap/tiles/pix_blk16.h"

namespace JQ {

void RgbTiles8::assign(const RgbTiles8& other) {
    for (int i = 0; i < 3; ++i) planes[i] = other.planes[i];
}

void scaleLevel(PixBlk8& tile, uint16_t level) {
    if (level == 0) {
        tile.setUniform(0);
        return;
    }
    if (level == 0xFFFF) return;
    PixBlk16 wide;
    wide.copyFrom(tile);
    // Repeating the high byte fills 16 bits: level 0x6000 gives 0x60 * 257 = 0x6060, and full
    // coverage 0xFF becomes 0x60.
    wide.scale(static_cast<uint16_t>((level >> 8) * 257));
    tile.convertFrom16(wide);
}

void mixUnderMask(PixBlk8& tile, const PixBlk8& source, const PixBlk8& mask) {
    if (!mask.hasBlock()) {
        if (mask.value == 0) return;
        if (mask.value == 0xFFFF) {
            tile = source;
            return;
        }
    }
    tile.blendMasked(source, mask);
}

}  // namespace JQ
