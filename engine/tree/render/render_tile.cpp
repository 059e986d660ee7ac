/*
 * Reads a node's composite at one screen tile, directly at count 1 and through the scaled reader
 * otherwise, and turns its channels into red, green and blue.
 */
#include "engine/tree/render/render_tile.h"

#include "engine/tree/composite/layer_composite.h"
#include "engine/tree/ops/composite_tiles.h"
#include "engine/tree/render/scaled_composite.h"

namespace JQ {

void renderTile(FBitmap& node, RgbTiles& out, PixBlk16& coverage, IntPoint screen, int32_t count,
                float scale) {
    TileList tiles;
    if (count == 1)
        readCompositeTiles(node, tiles, coverage, screen);
    else
        readCompositeTilesScaled(node, tiles, coverage, scaledTilePosition(screen, count, scale),
                                 count, scale);
    // A single plane is shown as grey, with no colour conversion; its coverage was already set by
    // the read.
    if (node.isPlane()) {
        if (tiles.size() == 1) {
            out.r = tiles[0];
            out.g = tiles[0];
            out.b = tiles[0];
        }
        return;
    }
    setRGBFromChannels(out, tiles, node.getChannelColors());
}

}  // namespace JQ
