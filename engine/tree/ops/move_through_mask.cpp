/*
 * Walks the target's 64-pixel tiles under the mask. At each one it builds a coverage from the
 * mask, the stencils and the source's extent, blends the source's colours over the target's by
 * that coverage and writes the tile back before going on. When source and target are the same
 * node, the order of the walk therefore decides whether later steps still read unmoved pixels.
 */
#include "engine/tree/ops/move_through_mask.h"

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/composite/layer_composite.h"
#include "engine/tree/ops/composite_tiles.h"
#include "engine/tree/ops/opacity_tile.h"

namespace JQ {

namespace {

IntPoint shifted(IntPoint a, int32_t dx, int32_t dy) {
    return {a.x + dx, a.y + dy};
}

// A stencil's coverage at a position multiplied into cover; false when cover became empty.
bool stencilCover(std::span<FBitmap* const> stencils, IntPoint at, PixBlk16& cover) {
    // Null and hidden stencils set no limit, so an empty span leaves cover unchanged.
    for (FBitmap* s : stencils) {
        if (!s || !s->visible) continue;
        PixBlk16 t(0);
        s->readTile16(t, {at.x - s->offset.x, at.y - s->offset.y});
        cover.intersect(t);
        if (cover.isUniform(0)) return false;
    }
    return true;
}

// One step of the walk: the tile grid, its direction and the placement of the tiles.
struct MaskWalk {
    int32_t columns, rows;
    IntPoint rest;  // mask offset modulo 64: where the mask starts inside its first tile
    bool backwardX, backwardY;
};

}  // namespace

void moveThroughMask(FBitmap& target, IntPoint sourcePosition, std::span<FBitmap* const> stencils,
                     FBitmap& mask, FBitmap* source, bool stencilsAtSource, bool withOpeque,
                     bool invalidate) {
    FBitmap& from = source ? *source : target;
    const int32_t dx = sourcePosition.x - mask.offset.x;
    const int32_t dy = sourcePosition.y - mask.offset.y;
    FBitmap* opq = withOpeque ? target.opequePlane : nullptr;
    const bool self = &from == &target;
    // With dx = -64 the tile at 128 takes its pixels from 64, so columns run from high to low and
    // 64 is read before it is overwritten; dy rules the rows alike. A separate source needs no
    // such order.
    MaskWalk walk{0,
                  0,
                  {floorMod(mask.offset.x, 64), floorMod(mask.offset.y, 64)},
                  self && dx < 0,
                  self && dy < 0};
    // A mask at offset 70 with width 100 has rest 6 and (100 + 6 + 63) / 64 = 2 columns, placed at
    // target 64 and 128.
    walk.columns = (mask.width + walk.rest.x + 63) / 64;
    walk.rows = (mask.height + walk.rest.y + 63) / 64;
    if (mask.width <= 0 || mask.height <= 0) return;
    refreshChannelColors(target);
    refreshChannelColors(from);

    for (int32_t j = 0; j < walk.rows; ++j) {
        const int32_t row = walk.backwardY ? walk.rows - 1 - j : j;
        for (int32_t i = 0; i < walk.columns; ++i) {
            const int32_t col = walk.backwardX ? walk.columns - 1 - i : i;
            const IntPoint inMask{col * 64 - walk.rest.x, row * 64 - walk.rest.y};
            const IntPoint at = shifted(inMask, mask.offset.x, mask.offset.y);
            const IntPoint src = shifted(at, dx, dy);

            PixBlk16 f(0);
            mask.readTile16(f, inMask);
            f.scale(mask.opacity);
            if (f.isUniform(0)) continue;
            PixBlk16 e(0xFFFF);
            if (!stencilCover(stencils, at, e)) continue;
            if (stencilsAtSource && !stencilCover(stencils, src, f)) continue;

            TileList fromTiles;
            from.getTilesChecked(fromTiles, src);
            PixBlk16 p(0), x(0);
            readOpequeTile(from, p, src, FBitmap::opOwnOpacity);
            readOpequeTile(from, x, src, FBitmap::opClip);
            // k is the coverage before the source's own opacity counts; share includes it.
            PixBlk16 k(f);
            k.intersect(e);
            k.intersect(x);
            PixBlk16 share(p);
            share.intersect(k);

            TileList tiles;
            target.getTilesChecked(tiles, at);
            PixBlk16 o(0);
            readOpequeTile(target, o, at, FBitmap::opOwnOpacity);
            // q has to copy o before maskedMix changes it: the colours blend against the old
            // opacity joined with share, while the opacity plane gets o mixed with p under k.
            PixBlk16 q(o), sourceShare;
            q.accumulateCoverage(share, sourceShare);
            o.maskedMix(p, k);
            composite(tiles, target.channelColors, fromTiles, from.channelColors, sourceShare, 1, q,
                      share);
            target.putColorTileChecked(tiles, at, invalidate);
            if (opq) {
                o.compact();
                opq->putTileChecked(o, at, invalidate);
            }
        }
    }
}

}  // namespace JQ
