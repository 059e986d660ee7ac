#include "engine/tree/root/root_neighbours.h"

#include "engine/bitmap/planes/bitmap_cache.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/tree/scans/node_opacity_tile.h"

namespace JQ {

RootNeighbours& rootNeighbours() {
    static RootNeighbours n;
    return n;
}

namespace {

template <typename Neighbour>
Neighbour* presentNeighbour(Neighbour* n) {
    if (!n) throwError(errNoTileBuffer);
    return n;
}

}  // namespace

EditUndoRecords& installedUndoRecords() {
    return *presentNeighbour(rootNeighbours().undoRecords);
}

void mergeLayerIntoParent(FBitmap& layer) {
    presentNeighbour(rootNeighbours().mergeIntoParent)(layer);
}

void transferLayerCoverage(FBitmap& target, FBitmap& source) {
    presentNeighbour(rootNeighbours().transferCoverage)(target, source);
}

void readLayerOpacityTile(FBitmap& node, PixBlk16& out, IntPoint origin) {
    if (auto* read = rootNeighbours().readOpacityTile) {
        read(node, out, origin);
        return;
    }
    readPlainOpacityTile(node, out, origin);
}

FBitmap::Cache* newSelectionChannelCache(FBitmap& channel) {
    if (auto* make = rootNeighbours().newSelectionCache) return make(channel);
    return new FBitmap::CacheFBitmap(&channel);
}

}  // namespace JQ
