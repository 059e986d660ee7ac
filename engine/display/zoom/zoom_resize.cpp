/*
 * Redraws a bitmap at another size by asking the zoom engine for each 64 x 64 tile of the target,
 * at the ratio of target to source size on each axis. Colour and alpha tiles are written through a
 * guard that announces the rectangle, writes, then invalidates it. Resizing reaches this code
 * through a hook, which must be installed first.
 */
#include "engine/display/zoom/zoom_resize.h"

#include "engine/bitmap/tiles/tile_list.h"
#include "engine/display/zoom/fb_free_blk.h"
#include "engine/storage/resample/create_resized.h"

namespace JQ {

namespace {

constexpr int32_t kTile = 64;

// Writes a tile the way the guarded writers do: only into a node open to it, announced first
// and invalidated after.
template <typename Write>
void writeGuarded(FBitmap& node, IntPoint at, Write&& write) {
    if (!node.visible || !node.editable || !node.tileIntersects(at)) return;
    BoundRect rect;
    // The right and bottom edges are inclusive, hence the - 1: a tile at 64 covers 64..127.
    rect.set(at.x, at.y, at.x + kTile - 1, at.y + kTile - 1, false);
    node.touchRect(rect);
    write();
    node.invalidate(rect, true);
}

}  // namespace

void resizeThroughZoomEngine(FBitmap& source, FBitmap& target) {
    // Keeps the scale divisions below from dividing by zero.
    if (source.width < 1 || source.height < 1) return;
    FBFreeBlk engine(&source, static_cast<double>(target.width) / source.width,
                     static_cast<double>(target.height) / source.height, true, true, true);
    // Rounds up so that a partial last tile is drawn: a width of 100 gives 163 / 64 = 2 tiles.
    const int32_t across = (target.width + kTile - 1) / kTile;
    const int32_t down = (target.height + kTile - 1) / kTile;
    for (int32_t ty = 0; ty < down; ++ty) {
        for (int32_t tx = 0; tx < across; ++tx) {
            const IntPoint at{kTile * tx, kTile * ty};
            RgbTiles colour;
            PixBlk16 alpha;
            engine.renderRGB(at, colour, alpha);
            TileList tiles;
            tiles.append(colour.r);
            tiles.append(colour.g);
            tiles.append(colour.b);
            writeGuarded(target, at, [&] { target.writeTileColor(tiles, at, true); });
            // The plane is checked by its own flags, so alpha can be written even where the colour
            // write was refused.
            if (FBitmap* opacity = target.opequePlane)
                writeGuarded(*opacity, at, [&] { opacity->writeTile(alpha, at, true); });
        }
    }
}

void installZoomResize() {
    setZoomResizeHook(resizeThroughZoomEngine);
}

}  // namespace JQ
