/*
 * Saves a layer's tiles into a copy when they first change, and later exchanges, restores or
 * blanks them. tileMap tells which tiles are saved; swapping and restoring skip the others. The
 * tile copies and exchanges go through forSavedPairs, which handles the pixels and the opacity
 * plane alike. For previews, cloneMap moves the marks to previousMap but leaves the tiles in the
 * copy, so a new frame can be compared with the last one until releaseStaleTiles blanks what was
 * not recorded again.
 */
#include "engine/tree/undo/undo_tiles.h"

#include <algorithm>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/undo/pack_tree.h"
#include "engine/tree/undo/tile_compare.h"

namespace JQ {

namespace {

// Rounds up to whole tiles: 64 pixels give 1, 65 give 2 and 0 gives 0.
int32_t tileSpan(int32_t pixels) {
    return (pixels + 63) / 64;
}

// Tests the tile's origin, in 64 bits so that the product cannot overflow. A bitmap 100 wide holds
// column 1 (from 64) but not column 2 (from 128).
bool holdsTile(const FBitmap& bitmap, int32_t tx, int32_t ty) {
    return tx >= 0 && ty >= 0 && int64_t{tx} * 64 < bitmap.width &&
           int64_t{ty} * 64 < bitmap.height;
}

// Whether the tile square at (tx, ty) meets the bitmap's extent.
bool tileTouches(const FBitmap& bitmap, int32_t tx, int32_t ty) {
    const int64_t x = int64_t{tx} * 64, y = int64_t{ty} * 64;
    return x + 63 >= 0 && x < bitmap.width && y + 63 >= 0 && y < bitmap.height;
}

void invalidateTile(FBitmap& bitmap, int32_t tx, int32_t ty) {
    bitmap.invalidate(tileRect({tx * 64, ty * 64}), true);
}

bool takesWrites(const FBitmap& bitmap) {
    return bitmap.visible && bitmap.editable;
}

}  // namespace

void FBitmap::UndoChg::swapRect(const BoundRect& tiles, int32_t /*ignored*/) {
    const FBitmap* layer = recordedLayer();
    if (!layer) return;
    BoundRect r;
    r.assign(tiles, true);
    // The edges are inclusive, hence the - 1: a layer 130 wide has tiles 0..2. An empty layer
    // gives -1 and the loops do not run.
    const int32_t left = std::max(r.left, 0), top = std::max(r.top, 0);
    const int32_t right = std::min(r.right, tileSpan(layer->width) - 1);
    const int32_t bottom = std::min(r.bottom, tileSpan(layer->height) - 1);
    for (int32_t ty = top; ty <= bottom; ++ty) {
        for (int32_t tx = left; tx <= right; ++tx) swapTile(tx, ty, true);
    }
}

// The layer must not be null, as makeCopy reads its size at once.
FBitmap::Undo::Undo(FBitmap* l, bool withOpacity) : layer(l), tileMap(l) {
    makeCopy(withOpacity);
    tileMap.markAll(false);
}

FBitmap::Undo::~Undo() = default;

void FBitmap::Undo::makeCopy(bool withOpacity) {
    copy.reset(layer->copyWithAttributes(layer->width, layer->height, layer->tag, withOpacity));
}

template <class Step>
void FBitmap::Undo::forSavedPairs(int32_t tx, int32_t ty, Step step) {
    if (!copy) return;
    FBitmap* planes[2][2] = {{layer, copy.get()}, {layer->opequePlane, copy->opequePlane}};
    for (auto& [mine, saved] : planes) {
        // A plane missing on one side, or of another kind, is passed over while the tile stays
        // marked.
        if (!mine || !saved || mine->kind() != saved->kind()) continue;
        // Both sizes are checked, as the layer may have been resized since the copy was made.
        if (holdsTile(*mine, tx, ty) && holdsTile(*saved, tx, ty)) step(*mine, *saved);
    }
}

template <class Step>
void FBitmap::Undo::forMarkedTiles(Step step) {
    for (int32_t ty = 0; ty < tileMap.tilesY; ++ty) {
        for (int32_t tx = 0; tx < tileMap.tilesX; ++tx) {
            if (tileMap.isMarked({tx, ty})) step(tx, ty);
        }
    }
}

// Must run before the tile is changed: it saves whatever the layer holds at that moment.
void FBitmap::Undo::recordTile(int32_t tx, int32_t ty) {
    if (tileMap.isMarked({tx, ty})) return;  // saved at its first change only
    tileMap.markTile({tx, ty}, true);
    forSavedPairs(tx, ty, [&](FBitmap& mine, FBitmap& saved) {
        saved.copyTileFromAt(tx, ty, tx, ty, mine);
        invalidateTile(saved, tx, ty);
    });
}

// An exchange undoes itself, so a second call brings the first state back.
void FBitmap::Undo::swapTile(int32_t tx, int32_t ty, bool invalidate) {
    if (!tileMap.isMarked({tx, ty})) return;
    forSavedPairs(tx, ty, [&](FBitmap& mine, FBitmap& saved) {
        mine.swapTile(tx, ty, saved);
        if (!invalidate) return;
        invalidateTile(saved, tx, ty);
        invalidateTile(mine, tx, ty);
    });
}

// The marks stay set, so the next apply exchanges the same tiles again.
void FBitmap::Undo::apply(bool refresh) {
    forMarkedTiles([&](int32_t tx, int32_t ty) { swapTile(tx, ty, refresh); });
}

// Copies one way, unlike swapTile: the layer's present content is lost, the copy keeps its tile,
// and a repeated call changes nothing more.
void FBitmap::Undo::restoreTile(int32_t tx, int32_t ty, bool invalidate) {
    if (!tileMap.isMarked({tx, ty})) return;
    forSavedPairs(tx, ty, [&](FBitmap& mine, FBitmap& saved) {
        mine.copyTileFromAt(tx, ty, tx, ty, saved);
        if (invalidate) invalidateTile(mine, tx, ty);
    });
}

void FBitmap::Undo::restoreAll(bool invalidate) {
    forMarkedTiles([&](int32_t tx, int32_t ty) { restoreTile(tx, ty, invalidate); });
}

void FBitmap::Undo::discardData() {
    // Freed first, so the old and new copies never exist together.
    copy.reset();
    makeCopy(true);
    tileMap.markAll(false);
}

int32_t FBitmap::Undo::memorySize() {
    return copy ? static_cast<int32_t>(copy->memoryFootprint(true)) : 0;
}

void FBitmap::Undo::packData() {
    if (copy) packTree(*copy);
}

// After apply the copy holds what the previous frame drew, so a match means the new tile is the
// same as the last one. Ask before the tile is recorded again, because recordTile overwrites the
// copy's tile.
bool FBitmap::Undo::matchesAt(const TileList& tiles, IntPoint tile) {
    if (!previousMap || !previousMap->isMarked(tile) || !copy) return false;
    return tilesEqualAt(*copy, tiles, tile);
}

bool FBitmap::Undo::opacityMatchesAt(const PixBlk16& tile, IntPoint at) {
    if (!previousMap || !previousMap->isMarked(at) || !copy || !copy->opequePlane) return false;
    return tileEqualsAt(*copy->opequePlane, tile, at);
}

void FBitmap::Undo::cloneMap() {
    previousMap = std::make_unique<Cache>(tileMap);
    // Cleared after the map was copied, so the new frame's first change to a tile saves it anew.
    tileMap.markAll(false);
}

void FBitmap::Undo::releaseStaleTiles(bool invalidate) {
    if (!previousMap) return;
    TileList blank;
    if (copy) blank.resize(copy->getChannelColors().size());  // uniform 0 per channel
    const PixBlk16 blankOpacity(0);
    for (int32_t ty = 0; ty < previousMap->tilesY; ++ty) {
        for (int32_t tx = 0; tx < previousMap->tilesX; ++tx) {
            // With tiles A and B in the previous frame and B and C in this one, only A is stale;
            // B's saved tile was already replaced by recordTile.
            if (!previousMap->isMarked({tx, ty}) || tileMap.isMarked({tx, ty})) continue;
            const IntPoint origin{tx * 64, ty * 64};
            const BoundRect square = tileRect(origin);
            if (copy && takesWrites(*copy) && (copy->unbounded || tileTouches(*copy, tx, ty))) {
                copy->touchRect(square);
                copy->writeTileColor(blank, origin, false);
            }
            FBitmap* opacity = copy ? copy->opequePlane : nullptr;
            if (opacity && takesWrites(*opacity) && tileTouches(*opacity, tx, ty)) {
                opacity->touchRect(square);
                opacity->writeTile(blankOpacity, origin, false);
            }
            // This frame draws nothing here, so the layer's tile, given back its old content by
            // apply, needs its redraw from this call if apply ran without refresh.
            if (invalidate) invalidateTile(*layer, tx, ty);
        }
    }
    // From here matchesAt and opacityMatchesAt return false until the next cloneMap.
    previousMap.reset();
}

}  // namespace JQ
