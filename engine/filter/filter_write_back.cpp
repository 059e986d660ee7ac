// The tile commit every filter driver shares: merge a kernel's result into the target's tiles,
// record them for undo, write them and invalidate them.
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/pinsel/filter.h"

namespace JQ::Pinsel {

namespace {

// A tile without a block is skipped, and its dirty mark stays as it was.
void writeBackCompact(PixBlk16& tile) {
    if (tile.hasBlock()) {
        tile.dirty = 1;
        tile.compact();
    }
}

void writeBackCompact(TileList& tiles) {
    for (int32_t i = 0; i < tiles.size(); ++i) writeBackCompact(tiles[i]);
}

// Colour moves toward the result by the weight, over the planes both lists have.
void writeBackMix(TileList& colour, const TileList& result, const PixBlk16& weight) {
    const int32_t planes = std::min(colour.size(), result.size());
    for (int32_t i = 0; i < planes; ++i) {
        if (weight.isUniform(0xFFFF))
            colour[i] = result[i];
        else
            colour[i].maskedMix(result[i], weight);
    }
}

void writeBackEmpty(TileList& colour) {
    for (int32_t i = 0; i < colour.size(); ++i) colour[i] = PixBlk16(0);
}

// p is the tile's top left pixel and the far corner lies 63 further on: (64, 128) gives (127,
// 191).
BoundRect writeBackTileRect(IntPoint p) {
    BoundRect r;
    r.set(p.x, p.y, p.x + 63, p.y + 63, false);
    return r;
}

void writeBackInvalidate(FBitmap& node, IntPoint p, const BoundRect* area) {
    BoundRect r = writeBackTileRect(p);
    if (area && !r.intersectWith(*area)) return;
    node.invalidate(r, true);
}

}  // namespace

// Works in two stages: the kind decides how the result is merged into colour and transparency,
// then both are stored in their bitmaps. The two are changed in place, so the caller must pass
// them holding the tile's current pixels. A zero mask or an unknown kind returns before anything
// is stored.
void Filter::writeBackTile(int32_t kind, TileList& colour, PixBlk16& transparency,
                           const TileList& result, const PixBlk16& resultTransparency,
                           const PixBlk16& mask, FBitmap& bitmap, FBitmap* transparencyPlane,
                           IntPoint p, const BoundRect* area) {
    if (mask.isUniform(0)) return;
    // A plane that exists but is not editable counts as no plane: its transparency stays, and the
    // result's transparency acts as a mixing weight for the colour instead.
    const bool hasPlane = transparencyPlane && transparencyPlane->editable;
    const PixBlk16& a2 = resultTransparency;
    switch (kind) {
        case mergeColourAndTransparency: {
            PixBlk16 weight(a2);
            weight.intersect(mask);
            if (!hasPlane) {
                writeBackMix(colour, result, weight);
                writeBackCompact(colour);
                break;
            }
            // Transparency has to be mixed before the colour, because the weight is divided by the
            // new value below.
            transparency.maskedMix(a2, mask);
            writeBackCompact(transparency);
            // A tile that ends up fully transparent gets empty colour, which also avoids dividing
            // by zero.
            if (transparency.isUniform(0)) {
                writeBackEmpty(colour);
            } else {
                // Scales the weight to the result's share of the new transparency. With an old
                // transparency of 0, a result of 1 and a mask of 0.5, weight and new transparency
                // are both 0.5; the quotient 1 takes the result's colour whole instead of mixing
                // in colour that was invisible.
                weight.divide(transparency);
                writeBackMix(colour, result, weight);
                writeBackCompact(colour);
            }
            break;
        }
        case mergeColour:
            writeBackMix(colour, result, mask);
            writeBackCompact(colour);
            break;
        case mergeTransparency:
            if (hasPlane) {
                transparency.maskedMix(a2, mask);
                writeBackCompact(transparency);
            }
            break;
        case mergeReplace:
            if (!hasPlane) {
                writeBackMix(colour, result, a2);
                writeBackCompact(colour);
            } else {
                // Apart from the zero test at the top, the mask has no part in this branch.
                colour = result;
                transparency = a2;
            }
            break;
        case mergeCoverage: {
            if (!hasPlane) {
                PixBlk16 weight(a2);
                weight.intersect(mask);
                writeBackMix(colour, result, weight);
                writeBackCompact(colour);
                break;
            }
            PixBlk16 share(0);
            // share starts at 0 and receives the result's part of the accumulated coverage. If it
            // stays 0 the colour needs no change.
            transparency.accumulateCoverage(a2, share);
            writeBackCompact(transparency);
            if (transparency.isUniform(0)) {
                writeBackEmpty(colour);
            } else if (!share.isUniform(0)) {
                writeBackMix(colour, result, share);
                writeBackCompact(colour);
            }
            break;
        }
        default:
            return;
    }
    const BoundRect tileRect = writeBackTileRect(p);
    if (bitmap.visible && bitmap.editable && (bitmap.unbounded || bitmap.tileIntersects(p))) {
        // touchRect must come before the write, so that undo records the old pixels and not the
        // new ones.
        bitmap.touchRect(tileRect);
        bitmap.writeTileColor(colour, p, area == nullptr);
        // Without an area the whole tile is invalidated here; with one, that waits until both
        // bitmaps are written.
        if (!area) bitmap.invalidate(tileRect, true);
    }
    if (hasPlane && transparencyPlane->visible &&
        (transparencyPlane->unbounded || transparencyPlane->tileIntersects(p))) {
        transparencyPlane->touchRect(tileRect);
        transparencyPlane->writeTile(transparency, p, area == nullptr);
        if (!area) transparencyPlane->invalidate(tileRect, true);
    }
    // This clipped invalidation goes to the colour bitmap alone, even if just the transparency
    // plane was written.
    if (area) writeBackInvalidate(bitmap, p, area);
}

}  // namespace JQ::Pinsel
