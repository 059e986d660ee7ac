/*
 * Builds a childless node's opacity for one tile by combining factors in turn: own opacity, mask,
 * extent, then layer opacity. Each step can end the work early once the tile is all 0, since no
 * later factor can raise it.
 */
#include "engine/tree/scans/node_opacity_tile.h"

namespace JQ {

bool readOwnOpacityTile(FBitmap& node, PixBlk16& out, IntPoint origin) {
    if (node.hasOwnOpeque(origin)) {
        if (!node.readOwnOpequeTile(out, origin)) out = PixBlk16(node.defaultValue());
        return true;
    }
    FBitmap* plane = node.opequePlane;
    if (plane && plane->visible) {
        node.syncStroke();
        plane->syncStroke();
        // False leaves out untouched, so the caller must not take its content as a result.
        if (!plane->tileIntersects(origin)) return false;
        plane->readTile16(out, origin);
        return true;
    }
    out = PixBlk16(node.defaultValue());
    return true;
}

void readExtentTile(FBitmap& node, PixBlk16& out, IntPoint origin) {
    if (node.unbounded) {
        out = PixBlk16(0xFFFF);
        return;
    }
    if (!node.tileIntersects(origin)) {
        out = PixBlk16(0);
        return;
    }
    BoundRect extent;
    // The edges are inclusive, hence the - 1.
    extent.set(0, 0, node.width - 1, node.height - 1, false);
    out.fillRectMask(origin.x, origin.y, extent);
}

void readPlainOpacityTile(FBitmap& node, PixBlk16& out, IntPoint origin) {
    out = PixBlk16(0);
    bool set = readOwnOpacityTile(node, out, origin);
    if (set && out.isUniform(0)) return;
    // The first factor replaces out, later ones narrow it; set records whether out holds a value
    // yet.
    const auto combine = [&](const PixBlk16& factor) {
        if (set)
            out.intersect(factor);
        else
            out = factor;
        set = true;
    };
    FBitmap* mask = node.mask;
    if (mask && mask->visible) {
        PixBlk16 m;
        mask->readTile16(m, {origin.x - mask->offset.x, origin.y - mask->offset.y});
        combine(m);
        if (out.isUniform(0)) return;
    } else if (!set) {
        // Neither the opacity plane nor a mask gave a value here, so the extent and the layer
        // opacity alone decide.
        out = PixBlk16(0xFFFF);
        set = true;
    }
    PixBlk16 extent;
    readExtentTile(node, extent, origin);
    if (extent.isUniform(0)) {
        out = PixBlk16(0);
        return;
    }
    combine(extent);
    out.scale(node.opacity);
    out.compact();
}

}  // namespace JQ
