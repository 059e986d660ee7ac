/*
 * Routes the root's calls to whatever is installed in one shared table, or to the tree's own
 * operations where an entry is null. The table is consulted on every call, so a later installation
 * takes effect at once.
 */
#include "engine/tree/root/root_neighbours.h"

#include "engine/bitmap/planes/bitmap_cache.h"
#include "engine/tree/ops/opacity_tile.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/undo/tree_undo_records.h"

namespace JQ {

RootNeighbours& rootNeighbours() {
    // Created on the first call with all entries null, which selects the defaults.
    static RootNeighbours n;
    return n;
}

namespace {

// The compose mode that unites coverages (screen).
inline constexpr int32_t kScreenTransfer = 4;

}  // namespace

EditUndoRecords& installedUndoRecords() {
    EditUndoRecords* records = rootNeighbours().undoRecords;
    return records ? *records : treeUndoRecords();
}

void mergeLayerIntoParent(FBitmap& layer) {
    if (auto* merge = rootNeighbours().mergeIntoParent) return merge(layer);
    mergeIntoParent(layer);
}

void transferLayerCoverage(FBitmap& target, FBitmap& source) {
    if (auto* transfer = rootNeighbours().transferCoverage) return transfer(target, source);
    transferFrom(target, kScreenTransfer, source, {}, false, true, 0, nullptr);
}

void readLayerOpacityTile(FBitmap& node, PixBlk16& out, IntPoint origin) {
    if (auto* read = rootNeighbours().readOpacityTile) return read(node, out, origin);
    // Cleared on the default path only; an installed reader receives out as the caller passed it.
    out = PixBlk16(0);
    readOpequeTile(node, out, origin, FBitmap::opAll);
}

FBitmap::Cache* newSelectionChannelCache(FBitmap& channel) {
    if (auto* make = rootNeighbours().newSelectionCache) return make(channel);
    return new FBitmap::CacheFBitmap(&channel);
}

}  // namespace JQ
