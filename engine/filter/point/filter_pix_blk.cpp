/*
 * Runs a filter over a bitmap in tiles of 64 by 64 samples. The tile range is first narrowed by
 * the selection, the visible content and the caller's area; then each tile that the masks leave
 * open is read, copied, filtered and merged back. The block method sees only the copies, in
 * another colour model if the filter asks for one, and the merge gets both the originals and the
 * results. The per-pixel variant lays a tile's copies out as plain sample rows, or as one short
 * row when nothing in the tile varies.
 */
#include "engine/filter/point/filter_pix_blk.h"

#include <array>
#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/filter/point/tile_model_convert.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/ops/selection_bounds.h"

namespace JQ::Pinsel {

namespace {

constexpr int32_t kDriverTile = 64;

IntPoint driverMinus(IntPoint a, IntPoint b) {
    return {a.x - b.x, a.y - b.y};
}

// Edges are inclusive: a width of 100 gives a right edge of 99.
BoundRect driverExtent(const FBitmap& node) {
    BoundRect r;
    r.set(0, 0, node.width - 1, node.height - 1, false);
    return r;
}

// A visible mask that misses the tile (outside it, or uniformly 0 there) skips the tile.
bool driverMasksMiss(std::span<FBitmap* const> masks, IntPoint p) {
    // One mask that misses is enough, because the tile mask is the product of them all. This
    // spares reading the colour tiles.
    for (FBitmap* m : masks) {
        if (!m || !m->visible) continue;
        const IntPoint at = driverMinus(p, m->offset);
        if (!m->unbounded && !m->tileIntersects(at)) return true;
        m->syncStroke();
        if (m->tileValue(at) == 0) return true;
    }
    return false;
}

// The product of the visible masks at p and the target's bounds.
void driverTileMask(FBitmap& target, std::span<FBitmap* const> masks, IntPoint p, PixBlk16& out) {
    // Starting from the target's bounds closes the part of an edge tile that lies beyond the
    // bitmap.
    BoundRect bounds;
    target.getBounds(bounds);
    out.fillRectMask(p.x, p.y, bounds);
    for (FBitmap* m : masks) {
        if (!m || !m->visible) continue;
        const IntPoint at = driverMinus(p, m->offset);
        PixBlk16 tile(0);
        m->readTile16(tile, at);
        out.intersect(tile);
        // A bounded mask counts as 0 outside its own rectangle, whatever its tile holds there. The
        // rectangle is in the mask's coordinates, hence at and not p.
        if (!m->unbounded) {
            PixBlk16 inside;
            inside.fillRectMask(at.x, at.y, driverExtent(*m));
            out.intersect(inside);
        }
        // No further mask can raise a product of 0.
        if (out.isUniform(0)) return;
    }
    // FilterDot later chooses its path by mask.hasBlock(), so whether the block survives compact()
    // decides how the tile is run.
    if (out.hasBlock()) {
        out.dirty = 1;
        out.compact();
    }
}

// The colour model a channel count stands for: 1 grey, 2 RGB, 3 four inks, 0 none of them.
int32_t driverModelOf(int32_t planes) {
    return planes == 1 ? 1 : planes == 3 ? 2 : planes == 4 ? 3 : 0;
}

}  // namespace

void FilterPixBlk::apply(Engine& engine, std::span<FBitmap* const> runMasks,
                         const BoundRect* area) {
    if (!target) return;
    FBitmap& bitmap = *target;
    // Without an editable plane the transparency handed to the filter stays at 0xFFFF, and no tile
    // is skipped as transparent.
    FBitmap* plane =
        bitmap.opequePlane && bitmap.opequePlane->editable ? bitmap.opequePlane : nullptr;
    BoundRect tiles;
    if (bitmap.unbounded) {
        bitmap.getBounds(tiles);
        if (!tiles.valid()) return;
        tiles.divFloor(kDriverTile, kDriverTile);
    } else {
        if (bitmap.width <= 0 || bitmap.height <= 0) return;
        // Rounds up to whole tiles with an inclusive last index: a width of 100 gives tiles 0 to
        // 1.
        tiles.set(0, 0, (bitmap.width + 63) / 64 - 1, (bitmap.height + 63) / 64 - 1, false);
    }
    BoundRect selPixels, selTiles;
    if (selectionTileBounds(selPixels, selTiles, bitmap, runMasks) &&
        (!selTiles.valid() || !tiles.intersectWith(selTiles)))
        return;
    if (skipsTransparent() && plane) {
        BoundRect content;
        plane->contentBounds(content, 0);
        if (!content.valid()) return;
        content.divFloor(kDriverTile, kDriverTile);
        if (!tiles.intersectWith(content)) return;
    }
    if (area) {
        // Narrows the range to whole tiles only; the area itself goes on to writeBackTile with
        // each tile.
        BoundRect limit = *area;
        limit.divFloor(kDriverTile, kDriverTile);
        if (!tiles.intersectWith(limit)) return;
    }
    const bool unsupported = layoutUnsupported(engine, bitmap);
    // An unsupported layout is run as RGB. A model of 0 means that the filter takes the channels
    // as they are.
    const int32_t model = unsupported ? 2 : colourModel;
    const int32_t ownModel = driverModelOf(channels.size());
    const int32_t total = (tiles.right - tiles.left + 1) * (tiles.bottom - tiles.top + 1);
    // Every early return lies above this line, so a run that begins its progress also ends it.
    progressBegin(engine, total);
    for (int32_t ty = tiles.top; ty <= tiles.bottom; ++ty) {
        for (int32_t tx = tiles.left; tx <= tiles.right; ++tx) {
            const IntPoint p{tx * kDriverTile, ty * kDriverTile};
            // A break leaves only this block, so a skipped tile still counts as a progress step
            // and the steps add up to total.
            do {
                if (driverMasksMiss(runMasks, p)) break;
                PixBlk16 transparency(0xFFFF);
                if (plane && plane->tileIntersects(p)) plane->readTile16(transparency, p);
                if (skipsTransparent() && transparency.isUniform(0)) break;
                TileList colour;
                bitmap.getTilesChecked(colour, p);
                PixBlk16 mask;
                driverTileMask(bitmap, runMasks, p, mask);
                if (mask.isUniform(0)) break;
                // The filter may change these copies freely. The merge below is given mask and not
                // workMask, so what a filter writes into its mask does not reach the merge.
                TileList work(colour);
                PixBlk16 workTransparency(transparency);
                PixBlk16 workMask(mask);
                int32_t kind = mergeNothing;
                TileList converted;
                // If the conversion is refused, the filter runs on the target's own channels, so a
                // kernel must check the plane count itself.
                if (model != 0 && model != ownModel &&
                    convertTileModel(work, ownModel, converted, model)) {
                    kind = applyBlock(engine, p, converted, workTransparency, workMask);
                    // Brings the result back to the target's channels, so that work and colour
                    // match in layout for the merge.
                    convertTileModel(converted, model, work, ownModel);
                } else {
                    kind = applyBlock(engine, p, work, workTransparency, workMask);
                }
                writeBackTile(kind, colour, transparency, work, workTransparency, mask, bitmap,
                              plane, p, area);
            } while (false);
            progressStep(engine, 1);
        }
    }
    progressEnd(engine);
}

int32_t FilterDot::applyBlock(Engine& engine, IntPoint p, TileList& colour, PixBlk16& transparency,
                              PixBlk16& mask) {
    const int32_t planes = colour.size();
    // One input with a block of samples is enough to need the full tile.
    bool uniform = acceptsUniform() && !transparency.hasBlock() && !mask.hasBlock();
    for (int32_t i = 0; uniform && i < planes; ++i) uniform = !colour[i].hasBlock();
    if (uniform) {
        // Two equal samples stand for the whole tile, which makes one full pair for kernels that
        // step by two. The row is 4 bytes long.
        std::vector<std::array<uint16_t, 2>> pairs(static_cast<size_t>(planes));
        std::vector<uint16_t*> rows(static_cast<size_t>(planes));
        for (int32_t i = 0; i < planes; ++i) {
            pairs[i] = {colour[i].value, colour[i].value};
            rows[i] = pairs[i].data();
        }
        std::array<uint16_t, 2> a{transparency.value, transparency.value};
        std::array<uint16_t, 2> m{mask.value, mask.value};
        const int32_t kind =
            applyPixels(engine, 2, 1, 4, p, planes, rows.data(), a.data(), m.data());
        // Only the first sample is read back and spread over the tile. A filter whose result
        // depends on the position must therefore answer false from acceptsUniform().
        for (int32_t i = 0; i < planes; ++i) colour[i].setUniform(pairs[i][0]);
        transparency.setUniform(a[0]);
        return kind;
    }
    std::vector<uint16_t*> rows(static_cast<size_t>(planes));
    for (int32_t i = 0; i < planes; ++i) rows[i] = colour[i].writableData();
    uint16_t* a = transparency.writableData();
    // The kernel gets a copy, so the caller's mask keeps its values even if the kernel writes to
    // it.
    PixBlk16 maskCopy(mask);
    uint16_t* m = maskCopy.writableData();
    return applyPixels(engine, kDriverTile, kDriverTile, kDriverTile * kDriverTile * 2, p, planes,
                       rows.data(), a, m);
}

}  // namespace JQ::Pinsel
