#pragma once
// Clipping of a w x h block read from a node at s into a W x H target at d (the node's
// FBitmap::clipCopyRect, a free function here because only the tree code uses it).

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// False when a bounded node and the block do not meet. Otherwise s, d, w and h are cut to the
// node's extent (also for an unbounded node) and to the target, and true is returned; w or h
// may then be 0 or less, which callers pass on unchanged.
bool clipCopyRect(const FBitmap& node, IntPoint& s, IntPoint& d, int32_t targetWidth,
                  int32_t targetHeight, int32_t& w, int32_t& h);

}  // namespace JQ
