/*
 * Writes one bitmap's composite into another, 64 x 64 tile by tile. transferFrom first gets a tile
 * range to visit and a pixel range for invalidation from transferRanges. For each tile it then
 * drops those a stencil misses, builds the coverage from target bounds and stencils, and reads the
 * source composite with its opacity. The tile is erased, copied straight or blended, and the
 * written bitmap is invalidated. Tile origins are in the target's coordinates; stencils and source
 * are read at the origin minus their own offset.
 */
#include "engine/tree/ops/transfer.h"

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/color/tiles/cmyk_method.h"
#include "engine/tree/composite/layer_composite.h"
#include "engine/tree/ops/composite_tiles.h"
#include "engine/tree/ops/selection_bounds.h"

namespace JQ {

namespace {

constexpr int32_t kTransferNormalMode = 1;

IntPoint minus(IntPoint a, IntPoint b) {
    return {a.x - b.x, a.y - b.y};
}

bool shows(const FBitmap* s) {
    return s && s->visible;
}

BoundRect extentOf(const FBitmap& node) {
    BoundRect r;
    r.set(0, 0, node.width - 1, node.height - 1, false);
    return r;
}

BoundRect floorTiles(const BoundRect& pixels) {
    BoundRect t = pixels;
    t.divFloor(64, 64);
    return t;
}

// The tile range D and pixel range E of a transfer; false when nothing is left.
bool transferRanges(FBitmap& target, FBitmap& source, StencilList stencils, const BoundRect* limit,
                    BoundRect& tiles, BoundRect& pixels) {
    // With a limit, only the limit and the stencils' extents narrow the ranges; without one, the
    // stencils' content and the source's placed bounds do.
    target.getBounds(pixels);
    if (!pixels.valid()) return false;
    if (target.unbounded) {
        tiles = floorTiles(pixels);
    } else {
        if (target.width <= 0 || target.height <= 0) return false;
        // Rounded up to whole tiles, last index inclusive: width 64 gives tiles 0 to 0, width 65
        // gives 0 to 1.
        tiles.set(0, 0, (target.width + 63) / 64 - 1, (target.height + 63) / 64 - 1, false);
    }
    if (limit) {
        if (!tiles.intersectWith(floorTiles(*limit)) || !pixels.intersectWith(*limit)) return false;
        for (FBitmap* s : stencils) {
            if (!shows(s) || s->unbounded) continue;
            BoundRect placed = extentOf(*s);
            placed.offset(s->offset);
            if (!pixels.intersectWith(placed) || !tiles.intersectWith(floorTiles(placed)))
                return false;
        }
        return true;
    }
    BoundRect selPixels, selTiles;
    // A false result means that the stencils set no bounds, so the ranges stay as they are.
    if (selectionTileBounds(selPixels, selTiles, target, stencils)) {
        if (!pixels.intersectWith(selPixels) || !tiles.intersectWith(selTiles)) return false;
    }
    if (!source.unbounded) {
        BoundRect placed;
        source.getBounds(placed);
        placed.offset(source.offset);
        if (!pixels.intersectWith(placed) || !tiles.intersectWith(floorTiles(placed))) return false;
    }
    return true;
}

// A stencil that has no coverage at the tile skips it before anything is read.
bool stencilsMiss(StencilList stencils, IntPoint origin) {
    for (FBitmap* s : stencils) {
        if (!shows(s)) continue;
        const IntPoint at = minus(origin, s->offset);
        // One stencil without coverage is enough, since the stencils are multiplied.
        if (!s->tileIntersects(at)) return true;
        s->syncStroke();
        if (s->tileValue(at) == 0) return true;
    }
    return false;
}

// Coverage A of a tile: the target's bounds times every visible stencil; false when empty.
bool transferCoverage(FBitmap& target, StencilList stencils, IntPoint origin, PixBlk16& a) {
    BoundRect bounds;
    target.getBounds(bounds);
    // Starts full inside the target's bounds and 0 outside, so edge tiles write nothing past the
    // target.
    a.fillRectMask(origin.x, origin.y, bounds);
    for (FBitmap* s : stencils) {
        if (!shows(s)) continue;
        const IntPoint at = minus(origin, s->offset);
        PixBlk16 st(0);
        s->readTile16(st, at);
        // An opacity plane used as a stencil counts wherever it is not 0.
        if (s->parent && s->parent->opequePlane == s) st.threshold(1);
        if (st.isUniform(0)) return false;
        a.intersect(st);
        // Pixels of an edge tile beyond a bounded stencil's extent are cut to 0, whatever
        // readTile16 delivered for them.
        if (!s->unbounded) {
            PixBlk16 inside;
            inside.fillRectMask(at.x, at.y, extentOf(*s));
            a.intersect(inside);
        }
    }
    if (a.hasBlock()) {
        // Compacting comes before the last test, so that a block whose values all became 0 or
        // 0xFFFF is recognised as uniform here and by the fast paths of the callers.
        a.dirty = 1;
        a.compact();
    }
    return !a.isUniform(0);
}

void eraseTile(FBitmap& target, FBitmap* opq, const PixBlk16& a, IntPoint origin) {
    // Full coverage leaves nothing of the old tile, so colour and opacity are emptied without
    // being read. opq must not be null here; transferFrom checks it.
    if (a.isUniform(0xFFFF)) {
        TileList empty;
        emptyChannelTiles(target, empty);
        target.putColorTileChecked(empty, origin, false);
        opq->putTileChecked(PixBlk16(0), origin, false);
        return;
    }
    // The remaining opacity is the old one times the inverted coverage: 0xFFFF under coverage
    // 0x4000 leaves 0xBFFF.
    PixBlk16 t(0xFFFF);
    opq->getBlkChecked(t, origin);
    PixBlk16 keep(a);
    keep.invert();
    t.intersect(keep);
    // The channel tiles are written back unchanged so that the change recorder keeps them.
    TileList g;
    target.getTilesChecked(g, origin);
    target.putColorTileChecked(g, origin, false);
    opq->putTileChecked(t, origin, false);
}

void blendTile(FBitmap& target, FBitmap* opq, int32_t mode, FBitmap& source, const TileList& s,
               PixBlk16 r, const PixBlk16& a, IntPoint origin) {
    TileList g;
    target.getTilesChecked(g, origin);
    // A target whose opacity plane is not used counts as fully opaque; otherwise its opacity is
    // read from the plane.
    PixBlk16 t(opq ? 0 : 0xFFFF);
    if (opq) opq->getBlkChecked(t, origin);
    if (mode == transferReplace) {
        // Opacity moves towards the source's, so under the coverage a transparent source pixel
        // also lowers the target's opacity.
        t.maskedMix(r, a);
        g.maskedMix(s, a);
        PixBlk16 q(r);
        q.intersect(a);
        q.divide(t);
        g.maskedMix(s, q);
    } else {
        // r is a copy owned by this call, so the coverage can be multiplied into it. When nothing
        // of the source is left, the tile is not written.
        r.intersect(a);
        if (r.isUniform(0)) return;
        if (mode == kTransferNormalMode) {
            PixBlk16 share;
            // Normal mode needs the accumulated opacity first, because composite takes the
            // source's share of it.
            t.accumulateCoverage(r, share);
            composite(g, target.channelColors, s, source.channelColors, share, mode, t, r);
        } else {
            // The other modes pass the target's opacity as it was before this layer, so the
            // accumulation has to follow the composite.
            composite(g, target.channelColors, s, source.channelColors, PixBlk16(0), mode, t, r);
            PixBlk16 unused;
            t.accumulateCoverage(r, unused);
        }
    }
    g.compactModified();
    target.putColorTileChecked(g, origin, false);
    if (opq) {
        t.compact();
        opq->putTileChecked(t, origin, false);
    }
}

void invalidateWritten(FBitmap& written, const BoundRect& rect) {
    written.invalidate(rect, true);
    for (int32_t i = 0; i < written.planeCount(); ++i) {
        FBitmap* p = written.plane(i);
        if (p && p->editable) p->invalidate(rect, true);
    }
    if (written.opequePlane && written.opequePlane->editable)
        written.opequePlane->invalidate(rect, true);
}

}  // namespace

void transferFrom(FBitmap& target, int32_t mode, FBitmap& source, StencilList stencils,
                  bool withOpeque, bool invalidate, int32_t /*reserved*/, const BoundRect* limit) {
    if (!target.visible || !target.editable) return;
    FBitmap* opq = withOpeque ? target.opequePlane : nullptr;
    BoundRect tiles, pixels;
    if (!transferRanges(target, source, stencils, limit, tiles, pixels)) return;

    // Lives until the function returns, so every tile is converted at the depth of the target's
    // samples.
    const CmykMethodScope depth(target.sampleBits(0));
    // Both colour descriptions are refreshed before sameModel and the blending read them.
    refreshChannelColors(target);
    refreshChannelColors(source);
    const bool sameModel = target.channelColors.sameModel(source.channelColors);
    BoundRect d;
    d.assign(tiles, true);
    for (int32_t row = d.top; row <= d.bottom; ++row) {
        for (int32_t col = d.left; col <= d.right; ++col) {
            const IntPoint origin{col * 64, row * 64};
            if (stencilsMiss(stencils, origin)) continue;
            PixBlk16 a;
            if (!transferCoverage(target, stencils, origin, a)) continue;
            TileList s;
            PixBlk16 r(0);
            readCompositeTiles(source, s, r, minus(origin, source.offset));

            FBitmap* written = &target;
            if (mode == transferErase) {
                // Erasing changes opacity, so without an opacity plane to take the result nothing
                // is written.
                if (!opq) continue;
                eraseTile(target, opq, a, origin);
                // After an erase only the opacity plane is invalidated, not the target with its
                // channels.
                written = opq;
            } else if (a.isUniform(0xFFFF) && r.isUniform(0xFFFF) && mode == kTransferNormalMode &&
                       opq && sameModel) {
                // An opaque source under full coverage replaces the tile outright. This needs the
                // same colour model, because the source tiles are stored without conversion.
                target.putColorTileChecked(s, origin, false);
                opq->putTileChecked(r, origin, false);
            } else {
                blendTile(target, opq, mode, source, s, r, a, origin);
            }
            if (invalidate) {
                BoundRect rect = tileRect(origin);
                // Clipped to the pixel range: the tile at x 64 with pixels up to 99 invalidates
                // only 64 to 99.
                if (rect.intersectWith(pixels)) invalidateWritten(*written, rect);
            }
        }
    }
}

void composeFrom(FBitmap& target, int32_t mode, FBitmap& source, bool withOpeque) {
    transferFrom(target, mode, source, {}, withOpeque, true, 0, nullptr);
}

void mergeIntoParent(FBitmap& node) {
    FBitmap* parent = node.parent;
    if (!parent || !node.visible) return;
    // A hidden parent takes the merge all the same and is hidden again afterwards.
    struct ShownForNow {
        FBitmap& p;
        bool wasHidden;
        // Runs on every way out, so the parent is hidden again also when the transfer throws.
        ~ShownForNow() {
            if (wasHidden) p.setVisibleFlag(false);
        }
    } shown{*parent, !parent->visible};
    // transferFrom returns at once for a target that is not visible, so the flag has to be set
    // before the call.
    if (shown.wasHidden) parent->setVisibleFlag(true);
    transferFrom(*parent, node.composeMode, node, {}, true, true, 0, nullptr);
}

}  // namespace JQ
