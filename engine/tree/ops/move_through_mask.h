#pragma once
// Moving pixels through a mask plane: the painting engine's move and paste compositors lay the
// source, seen through the mask (and the stencils), over the target.

#include <span>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// The mask's tiles, placed at the mask's offset in the target, take the source's pixels from
// sourcePosition on (source null: the target itself, read in an order that never overwrites a
// pixel before it was read). Stencils limit the target side, and with stencilsAtSource also
// the source side. withOpeque writes the target's opacity plane too.
void moveThroughMask(FBitmap& target, IntPoint sourcePosition, std::span<FBitmap* const> stencils,
                     FBitmap& mask, FBitmap* source, bool stencilsAtSource, bool withOpeque,
                     bool invalidate);

}  // namespace JQ
