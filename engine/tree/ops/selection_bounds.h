#pragma once
// Where a selection (the product of the visible selection channels) can cover a node: the
// size tests over the channels and the content bounds of the channels, in pixels and tiles.

#include <cstdint>
#include <span>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

using ChannelList = std::span<FBitmap* const>;

// Over the visible channels: false for an unbounded one or none visible; otherwise true with
// sameArea 1 when all have the same width x height, 0 at the first that differs.
bool planesSameArea(int32_t& sameArea, ChannelList channels);
// Index of the visible, bounded channel of smallest area (the first on ties).
bool smallestPlane(int32_t& index, ChannelList channels);
// Content bounds (against 0, in the parent's coordinates) shared by the visible bounded
// channels: the product is 0 outside every one of them, so the bounds are intersected; any
// empty channel makes both outputs invalid. tiles are the pixels divided by 64, floored.
void planesContentBounds(BoundRect& pixels, BoundRect& tiles, ChannelList channels);
// The part of the node's extent the selection can cover. False when no visible bounded
// channel exists (the outputs then stay the node's whole extent); invalid outputs when the
// selection covers nothing. The extent is placed at nodeOrigin in the channels' coordinates
// (a node off the root's origin passes its absolute offset).
bool selectionTileBounds(BoundRect& pixels, BoundRect& tiles, const FBitmap& node,
                         ChannelList channels, IntPoint nodeOrigin = {});

}  // namespace JQ
