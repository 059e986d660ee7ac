#pragma once
// The RGB compose modes (codes 1024 to 1032) over the three channel tiles of a 64 x 64 pixel
// block.

#include <cstdint>

#include "engine/bitmap/tiles/pix_blk16.h"

namespace JQ {

// The three out tiles receive upper (uR, uG, uB) blended over lower (lR, lG, lB) by mode: all
// six operands uniform give uniform outs (dirty 0); otherwise every out is computed per pixel
// and compacted, so an out whose samples come out equal ends uniform. Codes outside
// 1024..1032 leave the outs as they are. An out may be the lower or upper tile of its channel.
void blendRGBTiles(PixBlk16& outR, PixBlk16& outG, PixBlk16& outB, const PixBlk16& lR,
                   const PixBlk16& lG, const PixBlk16& lB, const PixBlk16& uR, const PixBlk16& uG,
                   const PixBlk16& uB, int32_t mode);

// The pixel loop of blendRGBTiles: 4096 pixels of three channel rows each; outs may be the
// matching lower or upper rows. Codes outside 1024..1032 copy lower.
struct RGBRows {
    const uint16_t* r;
    const uint16_t* g;
    const uint16_t* b;
};
void blendRGBSamples(uint16_t* outR, uint16_t* outG, uint16_t* outB, RGBRows lower, RGBRows upper,
                     int32_t mode);

}  // namespace JQ
