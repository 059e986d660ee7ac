#pragma once
// Packing a whole bitmap tree: what undo records do with the bitmaps that wait for an undo.

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// The bitmap's pack, then packTree of its mask, its opacity plane, each plane and each child.
// Only the storage form changes, never a sample.
void packTree(FBitmap& bitmap);

}  // namespace JQ
