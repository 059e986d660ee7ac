#pragma once
// The overlay sources of a zoomed-out view, sampled like the layers: the floating selections'
// coverage, and the outlines of the selection channels and of the edit list as 1-bit tiles
// (any covered sample under a screen pixel sets it, so thin outlines stay visible). The node is
// the view's tree; its root provides the lists. A node outside a root gives empty tiles.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/bitmap/tiles/pix_blk16.h"

namespace JQ {

void floatingOverlayScaled(FBitmap& node, PixBlk16& out, IntPoint screen, int32_t count,
                           float scale);
void selectionOverlayScaled(FBitmap& node, PixBlk1& out, IntPoint screen, int32_t count,
                            float scale);
void editListOverlayScaled(FBitmap& node, PixBlk1& out, IntPoint screen, int32_t count,
                           float scale);

}  // namespace JQ
