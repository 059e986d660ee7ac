/*
 * Walks the source's 64 x 64 tiles, scales each by the source's opacity and merges it into the
 * target at the source's offset. Tiles that are empty after scaling are skipped, so the target is
 * not touched there.
 */
#include "engine/tree/scans/merge_coverage.h"

#include "engine/bitmap/tiles/pix_blk16.h"

namespace JQ {
namespace {

constexpr int32_t kMergeTileSide = 64;

}  // namespace

void mergeCoverage(FBitmap& target, FBitmap& source, bool invalidate, const BoundRect* tileRange,
                   uint16_t cap) {
    BoundRect tiles;
    // Inclusive tile indices: a width of 130 gives (130 + 63) / 64 - 1 = 2, so columns 0 to 2.
    tiles.set(0, 0, (source.width + kMergeTileSide - 1) / kMergeTileSide - 1,
              (source.height + kMergeTileSide - 1) / kMergeTileSide - 1, false);
    tiles.setValid(source.width > 0 && source.height > 0);
    if (tileRange && !tiles.intersectWith(*tileRange)) return;
    if (!tiles.valid()) return;

    for (int32_t ty = tiles.top; ty <= tiles.bottom; ++ty) {
        for (int32_t tx = tiles.left; tx <= tiles.right; ++tx) {
            const IntPoint at{tx * kMergeTileSide, ty * kMergeTileSide};
            PixBlk16 q(0);
            if (source.tileIntersects(at)) source.readTile16(q, at);
            q.scale(source.opacity);
            q.compact();
            if (q.isUniform(0)) continue;

            const IntPoint origin{at.x + source.offset.x, at.y + source.offset.y};
            PixBlk16 o(0);
            if (target.tileIntersects(origin)) target.readTile16(o, origin);
            // Kept because limitTo also lowers samples that were above the cap before the merge;
            // the union with old brings those back.
            const PixBlk16 old(o);
            o.copyUnderMask(nullptr, 0xFFFF, q);
            if (cap != 0xFFFF) {
                o.limitTo(cap);
                o.unionWith(old);
            }
            target.putTileChecked(o, origin, invalidate);
        }
    }
}

}  // namespace JQ
