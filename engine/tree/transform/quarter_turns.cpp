/*
 * Turns a bitmap by quarter turns into a new one, tile by tile: each 64 x 64 tile is read, turned
 * within itself and written where its origin lands. Opacity is handled first for each tile,
 * because a fully transparent one ends the work on it. A turn count that comes to zero takes the
 * separate path of a plain copy.
 */
#include "engine/tree/transform/quarter_turns.h"

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/transform/plane_point.h"
#include "engine/tree/transform/tile_turns.h"

namespace JQ {

namespace {

std::unique_ptr<FBitmap> turnedCopy(FBitmap& bitmap) {
    std::unique_ptr<FBitmap> copy(
        bitmap.copyWithAttributes(bitmap.width, bitmap.height, bitmap.tag, true));
    if (!copy) return nullptr;
    copy->copyPixelsFrom(bitmap);
    if (copy->opequePlane && bitmap.opequePlane)
        copy->opequePlane->copyPixelsFrom(*bitmap.opequePlane);
    copy->setOffset(bitmap.offset, false);
    return copy;
}

// Where the tile at source origin (x, y) lands; origins need not fall on the tile grid.
IntPoint turnedOrigin(const FBitmap& bitmap, int32_t turns, int32_t x, int32_t y) {
    // Subtracting 64 makes the tile's far edge the new near edge. In a 200 x 100 bitmap turned
    // once, the tile at (64, 0) goes to (36, 64). The one at (64, 64) goes to (-28, 64), its
    // negative columns holding what lay below the source's last row.
    switch (turns) {
        case 1:
            return {bitmap.height - 64 - y, x};
        case 2:
            return {bitmap.width - 64 - x, bitmap.height - 64 - y};
        default:
            return {y, bitmap.width - 64 - x};
    }
}

}  // namespace

std::unique_ptr<FBitmap> createRotated90(FBitmap& bitmap, int32_t turns, bool withOpacity) {
    if (!bitmap.hasPixels()) return nullptr;
    // Brings negative and large counts into 0..3: -1 becomes 3 and 5 becomes 1.
    turns = ((turns % 4) + 4) % 4;
    if (turns == 0) return turnedCopy(bitmap);
    const bool odd = (turns & 1) != 0;
    const int32_t w = odd ? bitmap.height : bitmap.width, h = odd ? bitmap.width : bitmap.height;
    std::unique_ptr<FBitmap> turned(bitmap.createEmpty(w, h, 0));
    if (!turned) return nullptr;
    FBitmap* sourceOpacity = withOpacity ? bitmap.opequePlane : nullptr;
    if (sourceOpacity) {
        if (FBitmap* plane = sourceOpacity->createEmpty(w, h, 0)) turned->setOpeque(plane, true);
    }
    turned->setColorValue(bitmap.colorValue);
    FBitmap* turnedOpacity = turned->opequePlane;

    TileList tiles;
    PixBlk16 opacity;
    const int32_t channels = bitmap.getChannelColors().size();
    for (int32_t y = 0; y < bitmap.height; y += 64) {
        for (int32_t x = 0; x < bitmap.width; x += 64) {
            const IntPoint from{x, y};
            const IntPoint to = turnedOrigin(bitmap, turns, x, y);
            if (sourceOpacity) {
                const IntPoint at = pointInPlane(*sourceOpacity, from);
                // The tile is reset because it is reused, so a place outside the opacity plane
                // counts as transparent.
                opacity.setUniform(0);
                if (sourceOpacity->tileIntersects(at)) sourceOpacity->readTile16(opacity, at);
                if (opacity.isUniform(0)) continue;
                // The new origin only places the tile; its samples need the same turn within it.
                turnTile(opacity, turns, TurnStores::PastCache);
                if (turnedOpacity) turnedOpacity->putTileChecked(opacity, to, false);
            }
            if (bitmap.tileIntersects(from)) {
                bitmap.syncStroke();
                bitmap.getTiles(tiles, from);
            } else {
                tiles.resize(channels);
            }
            for (int32_t i = 0; i < tiles.size(); ++i)
                turnTile(tiles[i], turns, TurnStores::PastCache);
            turned->putColorTileChecked(tiles, to, false);
        }
    }
    return turned;
}

}  // namespace JQ
