#pragma once
// Compaction after a transform has written whole bitmaps: uniform tiles go back to single values.

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// The node, its mask, opacity plane, planes and children, each with theirs.
void compactTree(FBitmap& node);

}  // namespace JQ
