#pragma once
// Removing a matte colour (the fringe of a floating selection) from a layer with an opacity plane.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// Pixels close to the matte (one value per channel) lose the matte's share of their colour and
// their opacity drops with it; similarities up to 0.0005 are left alone. limit, when given,
// restricts the removal to where it is set. Nothing happens without an opacity plane.
void removeMatte(FBitmap& bitmap, const PixVec& matte, FBitmap* limit, FBitmap::Progress* progress);

}  // namespace JQ
