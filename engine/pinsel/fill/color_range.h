#pragma once
// Every pixel of a layer whose colour lies within a tolerance of a reference colour, connected
// or not, with a linear soft margin beyond the tolerance.

#include <cstdint>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/bitmap/values/pix_vec.h"

namespace JQ::Pinsel {

// 65535 up to the tolerance, 0 from tolerance + softness, a linear ramp between.
uint16_t softRangeTest(int32_t difference, int32_t tolerance, int32_t softness);

// Per tile: the smallest soft test over the channels; 0 where the opacity is 0.
void colorRangeTile(const TileList& channels, const PixBlk16& opacity, const PixVec& reference,
                    int32_t tolerance, int32_t softness, PixBlk16& out);
// Per tile: the soft test of the opacity itself (transparent pixels are selected).
void opacityRangeTile(const PixBlk16& opacity, int32_t tolerance, int32_t softness, PixBlk16& out);

// Writes the coverage of the layer's tiles (those the clip touches, when given) into out.
bool selectColorRange(FBitmap& out, FBitmap& layer, const PixVec& reference,
                      uint16_t referenceOpacity, int32_t tolerance, int32_t softness,
                      const BoundRect* clip, FBitmap::Progress* progress);

}  // namespace JQ::Pinsel
