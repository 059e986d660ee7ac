/*
 * Cuts the selected part of a node out in two passes. The first builds a coverage plane over the
 * selection's extent from the selection channels, the node's opacity and, for a plane of a
 * multi-plane owner, the owner's opacity. That plane is cropped to its non-zero content and
 * becomes the new node's opacity plane, which then decides which colour tiles the second pass
 * copies. Positions pass through root, node, coverage and cut-out coordinates, so each read first
 * converts its tile corner.
 */
#include "engine/tree/selection/copy_selection.h"

#include <cstdlib>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/ops/opacity_tile.h"
#include "engine/tree/ops/selection_bounds.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/selection/coverage_product.h"

namespace JQ {

namespace {

IntPoint movedBy(IntPoint a, IntPoint b) {
    return {a.x + b.x, a.y + b.y};
}
IntPoint movedBack(IntPoint a, IntPoint b) {
    return {a.x - b.x, a.y - b.y};
}
// Rounds up, so a partial last tile counts: 65 samples need 2 tiles, 0 samples none.
int32_t tilesAcross(int32_t samples) {
    return (samples + 63) / 64;
}
bool isEmptyCoverage(const PixBlk16& t) {
    return t.isUniform(0);
}

// The node's own opacity at a tile of node positions: its opacity plane where the plane
// reaches, 0 where it does not (the node has nothing there).
void readOwnOpacity(FBitmap& node, PixBlk16& out, IntPoint at) {
    // Dereferenced without a check, so callers must make sure the node has an opacity plane.
    FBitmap& plane = *node.opequePlane;
    const IntPoint inPlane = movedBack(at, plane.offset);
    if (plane.tileIntersects(inPlane)) {
        node.syncStroke();
        plane.syncStroke();
        plane.readTile16(out, inPlane);
    } else {
        out.setUniform(0);
    }
}

// Step one: the coverage of the selection over the node, a plane of the selection's extent S
// (root coordinates, at rootCorner) whose tile (i, j) is the product of the channels and the
// node's opacity at rootCorner + 64 (i, j).
std::unique_ptr<FBitmap> selectedCoverage(FBitmap& node, ChannelList channels, IntPoint rootCorner,
                                          IntPoint nodeOrigin, int32_t w, int32_t h) {
    FBitmap* model = node.opequePlane;
    std::unique_ptr<FBitmap> cover(FBitmap::createPlane(w, h, 0, model ? 0 : 8, model));
    const bool planeOfOwner =
        node.parent && node.parent->isMultiPlane() && node.isPlaneOfOwner != 0;
    PixBlk16 q, t;
    for (int32_t j = 0; j < tilesAcross(h); ++j) {
        for (int32_t i = 0; i < tilesAcross(w); ++i) {
            const IntPoint inCover{64 * i, 64 * j};
            const IntPoint inRoot = movedBy(rootCorner, inCover);
            readCoverageProduct(q, channels, inRoot);
            // Tiles without selection are not written to cover, and the node's opacity is not read
            // for them.
            if (isEmptyCoverage(q)) continue;
            const IntPoint inNode = movedBack(inRoot, nodeOrigin);
            if (node.opequePlane) {
                readOwnOpacity(node, t, inNode);
                t.intersect(q);
            } else {
                // Without an opacity plane the node counts as opaque, and the selection alone is
                // the coverage.
                t = q;
            }
            if (planeOfOwner) {
                PixBlk16 owner;
                // Adding the node's offset turns the position into the parent's coordinates, in
                // which the owner's opacity is read.
                readOpequeTile(*node.parent, owner, movedBy(inNode, node.offset),
                               FBitmap::opOwnOpacity | FBitmap::opClip);
                t.multiply(owner);
            }
            t.compact();
            if (!isEmptyCoverage(t)) cover->putTileChecked(t, inCover, true);
        }
    }
    return cover;
}

// The part of the coverage at the corner, as a plane of the given size at (0, 0).
std::unique_ptr<FBitmap> croppedCoverage(FBitmap& cover, IntPoint corner, int32_t w, int32_t h) {
    std::unique_ptr<FBitmap> cropped(FBitmap::createPlane(w, h, 0, 0, &cover));
    PixBlk16 t;
    for (int32_t j = 0; j < tilesAcross(h); ++j) {
        for (int32_t i = 0; i < tilesAcross(w); ++i) {
            const IntPoint at{64 * i, 64 * j};
            // The corner need not be a multiple of 64, so one cropped tile may gather samples from
            // up to four tiles of cover.
            cover.readTile16(t, movedBy(corner, at));
            cropped->putTileChecked(t, at, true);
        }
    }
    cropped->compact();
    return cropped;
}

}  // namespace

std::unique_ptr<FBitmap> copySelectionToNew(FBitmap& node) {
    // The cast gives null both for a node without a root and for a root of another type.
    auto* root = dynamic_cast<FBitmapRoot*>(node.root);
    if (!root) return nullptr;
    const ChannelList channels{root->selectionChannels.data,
                               static_cast<size_t>(root->selectionChannels.count)};
    IntPoint nodeOrigin;
    node.absoluteOffset(nodeOrigin, false);
    BoundRect selected, tiles;
    selectionTileBounds(selected, tiles, node, channels, nodeOrigin);
    if (!tiles.valid()) return nullptr;

    const IntPoint rootCorner{selected.left, selected.top};
    // The edges are inclusive: 10 to 73 is 64 samples.
    const int32_t w = std::abs(selected.right - selected.left) + 1;
    const int32_t h = std::abs(selected.bottom - selected.top) + 1;
    std::unique_ptr<FBitmap> cover = selectedCoverage(node, channels, rootCorner, nodeOrigin, w, h);

    BoundRect content;
    // The selection's extent may be larger than what it really covers in the node, so the cut-out
    // is sized by the non-zero coverage instead.
    cover->contentBounds(content, 0);
    if (!content.valid()) return nullptr;
    // Relative to cover, not to the node. With the selection starting at x = 100 in the root, the
    // node at 30 and content from 5 on, the cut-out begins at 100 - 30 + 5 = 75 in the node.
    const IntPoint contentCorner{content.left, content.top};
    const int32_t fw = content.width();
    const int32_t fh = content.height();

    std::unique_ptr<FBitmap> cut(node.createEmpty(fw, fh, 0));
    cut->setColorValue(node.colorValue);
    // release() gives the plane up to the new node; the colour loop below reads it back as
    // cut->opequePlane, so this must come first.
    cut->setOpeque(croppedCoverage(*cover, contentCorner, fw, fh).release(), true);
    cover.reset();

    // The cut-out's corner in the node's coordinates.
    const IntPoint cutCorner = movedBy(movedBack(rootCorner, nodeOrigin), contentCorner);
    TileList colours;
    for (int32_t j = 0; j < tilesAcross(fh); ++j) {
        for (int32_t i = 0; i < tilesAcross(fw); ++i) {
            const IntPoint inCut{64 * i, 64 * j};
            // Tiles of opacity class 0 get no colours copied.
            if (cut->opequePlane->tileOpacityClass(inCut, FBitmap::opAll) == 0) continue;
            const IntPoint inNode = movedBy(cutCorner, inCut);
            if (node.tileIntersects(inNode)) {
                node.syncStroke();
                node.getTiles(colours, inNode);
            } else {
                // colours is reused from tile to tile, so it must be resized and zeroed here, or
                // the previous tile's samples would be written again.
                colours.resize(node.getChannelColors().size());
                for (int32_t k = 0; k < colours.size(); ++k) colours[k].setUniform(0);
            }
            cut->putColorTileChecked(colours, inCut, true);
        }
    }
    cut->setOffset(cutCorner, true);
    return cut;
}

}  // namespace JQ
