/*
 * Builds the callbacks through which the sampler reads a node one 64 x 64 document tile at a time,
 * in 8 bits. The callbacks hold the node by reference, so it must outlive them. Where one writes
 * nothing, the uniform 0 that the sampler put in the tile stands as the result.
 */
#include "engine/tree/render/scaled_fetches.h"

#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/ops/opacity_tile.h"

namespace JQ {

TileFetch coverageSourceFetch(FBitmap& node) {
    return [&node](PixBlk8& out, IntPoint origin) {
        PixBlk16 own(0);
        readOpequeTile(node, own, origin, FBitmap::opOwnOpacity);
        out.convertFrom16(own);
    };
}

TileFetch tileReadFetch(FBitmap& node) {
    return [&node](PixBlk8& out, IntPoint origin) {
        if (!node.unbounded && !node.tileIntersects(origin)) return;
        node.syncStroke();
        node.readTile8(out, origin);
    };
}

TileFetch boundsMaskFetch(FBitmap& node) {
    return [&node](PixBlk8& out, IntPoint origin) {
        BoundRect extent;
        extent.set(0, 0, node.width - 1, node.height - 1, false);
        PixBlk16 inside;
        inside.fillRectMask(origin.x, origin.y, extent);
        out.convertFrom16(inside);
    };
}

TileFetch channelFetch(FBitmap& node, int32_t channel) {
    if (node.isPlane()) return tileReadFetch(node);
    if (node.isMultiPlane()) {
        FBitmap* plane = node.plane(channel);
        // A missing or hidden plane gets a callback that writes nothing, so its channel reads as
        // 0.
        if (!plane || !plane->visible) return [](PixBlk8&, IntPoint) {};
        return tileReadFetch(*plane);
    }
    return [&node, channel](PixBlk8& out, IntPoint origin) {
        if (!node.unbounded && !node.tileIntersects(origin)) return;
        TileList tiles;
        node.syncStroke();
        node.getTiles(tiles, origin);
        // A node may give fewer tiles than the channel asked for; the output then stays 0.
        if (channel < tiles.size()) out.convertFrom16(tiles[channel]);
    };
}

}  // namespace JQ
