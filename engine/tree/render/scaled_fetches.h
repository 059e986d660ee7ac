#pragma once
// The fetch callbacks with which a node's zoomed-out tiles are sampled.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/render/scaled_sampler.h"

namespace JQ {

// The node's own coverage: its generated opacity, its visible opacity plane (zero beyond the
// plane), or its default value.
TileFetch coverageSourceFetch(FBitmap& node);
// The node's 8-bit tile where the tile meets it (or it is unbounded).
TileFetch tileReadFetch(FBitmap& node);
// 255 inside the node's bounds, 0 outside.
TileFetch boundsMaskFetch(FBitmap& node);
// Channel i of the node: plane i of a multi-plane node, the node itself when it is a plane,
// else channel i of its channel tiles.
TileFetch channelFetch(FBitmap& node, int32_t channel);

}  // namespace JQ
