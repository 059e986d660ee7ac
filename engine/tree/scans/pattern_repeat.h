#pragma once
// One tile of a texture fill, assembled from the repetitions of its pattern.

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/solid/fbitmap_texture.h"

namespace JQ {

// The pattern repeats from the texture's offset plus the pattern's phase (its offset modulo its
// size). out receives the channel tiles and opacity the tile at origin (in the texture's
// offset coordinates); later repetitions are laid over earlier ones where they reach.
// Nothing happens without a pattern or with a pattern of width or height 0.
void readTiledPattern(FBitmapTexture& texture, TileList& out, PixBlk16& opacity, IntPoint origin);

}  // namespace JQ
