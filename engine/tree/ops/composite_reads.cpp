/*
 * Both reads fetch the node's composite at one 64 x 64 tile through readCompositeTiles, then
 * reduce its channel tiles to a grey tile or to the colour and coverage of one pixel.
 */
#include "engine/tree/ops/composite_reads.h"

#include "engine/bitmap/tiles/tile_list.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/tree/composite/layer_composite.h"
#include "engine/tree/ops/composite_tiles.h"

namespace JQ {

void compositeGreyTile(FBitmap& node, PixBlk16& out, IntPoint origin) {
    TileList tiles;
    PixBlk16 opacity;
    if (node.isPlane() && !node.opequePlane) {
        // Opacity is not multiplied in on this path; a tile the node misses yields no channel
        // tiles and reads as 0.
        if (node.childCount() > 0) {
            readCompositeTiles(node, tiles, opacity, origin);
            out = tiles.size() > 0 ? tiles[0] : PixBlk16(0);
        } else if (node.tileIntersects(origin)) {
            node.readTile16(out, origin);
        }
        return;
    }
    readCompositeTiles(node, tiles, opacity, origin);
    if (tiles.size() == 1) {
        out = tiles[0];
    } else if (tiles.size() > 1) {
        RgbTiles rgb;
        setRGBFromChannels(rgb, tiles, node.channelColors);
        out.setGrayFromRGB(rgb.r, rgb.g, rgb.b);
    } else {
        out = PixBlk16(0);
    }
    if (!opacity.isUniform(0xFFFF)) out.multiply(opacity);
}

uint16_t colorAt(FBitmap& node, IntPoint p, FColorValue& out) {
    if (!node.contains(p)) {
        out = FColorValue(FColor16{0, 0, 0, 0xFFFF});
        return 0;
    }
    // Floor division and remainder: a negative point of an unbounded node lies in tile -1.
    const IntPoint origin{floorDiv(p.x, 64) * 64, floorDiv(p.y, 64) * 64};
    // For p.x = -5 the tile starts at -64 and x is 59, so the index stays within 0..63.
    const int x = floorMod(p.x, 64), y = floorMod(p.y, 64);
    TileList tiles;
    PixBlk16 opacity;
    readCompositeTiles(node, tiles, opacity, origin);
    const uint16_t cover = opacity.getPix(x, y);
    // The channel tiles may be missing when the opacity is 0, so this return has to precede the
    // sampling; out keeps the caller's value.
    if (cover == 0) return 0;
    PixVec samples;
    for (int32_t i = 0; i < tiles.size(); ++i) samples.add(tiles[i].getPix(x, y));
    out = FColorValue::fromChannels(samples, node.channelColors.colorKind());
    return cover;
}

}  // namespace JQ
