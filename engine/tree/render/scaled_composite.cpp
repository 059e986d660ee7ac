/*
 * Composites a node's subtree for one screen tile of a zoomed-out view. readCompositeTilesScaled
 * calls itself for each child, with the sample position moved by the child's offset, and blends
 * the results from the bottom up. gatherScaled first picks the elements worth reading, using
 * opacity classes of whole tiles instead of pixels. The node's own opacity, mask and clip are
 * applied once, to the finished composite. A result with coverage 0 may leave the tiles unset, so
 * coverage has to be tested first.
 */
#include "engine/tree/render/scaled_composite.h"

#include "engine/tree/composite/layer_composite.h"
#include "engine/tree/ops/composite_tiles.h"
#include "engine/tree/scan/inline_array.h"

namespace JQ {

namespace {

constexpr int32_t kPlainMode = 1;
constexpr int32_t kOwnElement = -1;  // a node's own pixels among its elements

// One class for the block of document tiles under the screen tile: the value when every tile
// agrees, kMixedTile when they differ.
uint16_t blockOpacityClass(FBitmap& c, const ScaledSource& src, int32_t flags) {
    uint16_t first = 0;
    for (int32_t r = 0; r < src.rows; ++r) {
        for (int32_t k = 0; k < src.columns; ++k) {
            const IntPoint at{src.firstTile.x + k * kTileSide, src.firstTile.y + r * kTileSide};
            const uint16_t v = c.tileOpacityClass(at, flags);
            // One mixed tile settles the answer. Uniform tiles that differ, such as 0xFFFF beside
            // 0, are mixed as well.
            if (v == kMixedTile) return kMixedTile;
            if (r == 0 && k == 0)
                first = v;
            else if (v != first)
                return kMixedTile;
        }
    }
    return first;
}

bool missesBounds(FBitmap& node, const ScaledSource& src) {
    // An unbounded node has no extent to miss.
    if (node.unbounded) return false;
    BoundRect extent;
    extent.set(0, 0, node.width - 1, node.height - 1, false);
    return !extent.overlaps(src.pixels);
}

// The elements that show under the screen tile, bottom first; a fully covering plain child
// discards what lies below it.
void gatherScaled(FBitmap& node, int32_t first, ScaledPoint p, int32_t count, float scale,
                  InlineArray<int32_t, 16>& gathered) {
    // Starting at -1 puts the node's own pixels before child 0, at the bottom; starting at 0
    // leaves them out.
    for (int32_t e = first; e < node.childCount(); ++e) {
        if (e == kOwnElement) {
            gathered.push(e);
            continue;
        }
        FBitmap* c = node.child(e);
        if (!c->visible) continue;
        // Filter bitmaps skip both tests: they are always gathered and never discard what lies
        // below.
        if (!c->isFilterBitmap()) {
            const ScaledSource src = scaledSourceRect(movedBy(p, c->offset), count, scale);
            if (blockOpacityClass(*c, src, FBitmap::opAll) == 0) continue;
            // Layer opacity is compared directly, so the class is asked for without it; 0xFFFF
            // then means opaque over the whole block.
            const bool covers =
                c->composeMode == kPlainMode && c->opacity == 0xFFFF &&
                blockOpacityClass(*c, src, FBitmap::opAll & ~FBitmap::opLayerOpacity) == 0xFFFF;
            // Also drops the node's own pixels: with -1 and 0 gathered, a covering child 1 leaves
            // only 1 in the list.
            if (covers) gathered.clear();
        }
        gathered.push(e);
    }
}

}  // namespace

void readCompositeTilesScaled(FBitmap& node, TileList& tiles, PixBlk16& coverage, ScaledPoint p,
                              int32_t count, float scale) {
    if (missesBounds(node, scaledSourceRect(p, count, scale))) {
        coverage = PixBlk16(0);
        return;
    }
    refreshChannelColors(node);
    if (node.childCount() == 0) {
        coverage = PixBlk16(0);
        // For a node without children, coverage is its layer opacity, mask and clip times the
        // coverage of its own pixels.
        readOpequeTileScaled(node, coverage, p,
                             FBitmap::opLayerOpacity | FBitmap::opMask | FBitmap::opClip, count,
                             scale);
        PixBlk16 own;
        readNodeTilesScaled(node, p, tiles, own, count, scale);
        coverage.intersect(own);
        return;
    }
    PixBlk16 t;
    readOpequeTileScaled(node, t, p, FBitmap::opLayerOpacity | FBitmap::opMask | FBitmap::opClip,
                         count, scale);
    // Tested before any child is read, because a node that is fully transparent here hides its
    // whole subtree.
    if (t.isUniform(0)) {
        coverage = PixBlk16(0);
        return;
    }
    // Groups and the root contribute no pixels of their own, only their children.
    const bool childrenOnly = node.isGroup() || node.kind() == kindRoot;
    InlineArray<int32_t, 16> gathered;
    gatherScaled(node, childrenOnly ? 0 : kOwnElement, p, count, scale, gathered);

    emptyChannelTiles(node, tiles);
    coverage = PixBlk16(0);
    for (int32_t e : gathered) {
        if (e == kOwnElement) {
            // This fills tiles and coverage directly instead of blending, which holds because the
            // own element can only be the first in the list.
            readNodeTilesScaled(node, p, tiles, coverage, count, scale);
            continue;
        }
        FBitmap* c = node.child(e);
        TileList layer;
        PixBlk16 cover;
        readCompositeTilesScaled(*c, layer, cover, movedBy(p, c->offset), count, scale);
        // Such a child may have returned before setting its tiles or refreshing its colours, so it
        // must not reach the blend.
        if (cover.isUniform(0)) continue;
        blendLayerOnto(tiles, coverage, node.channelColors, layer, c->channelColors, cover,
                       c->composeMode);
    }
    // Applied after the loop, so that overlapping children are blended at full strength and then
    // faded as one.
    coverage.intersect(t);
}

}  // namespace JQ
