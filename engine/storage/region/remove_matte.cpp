/*
 * Takes a matte colour out of a bitmap's pixels, handling colour and opacity together. For each
 * tile it reads the channels, the opacity and the optional limit, passes them to removeMatteTiles,
 * and writes channels and opacity back. A bitmap without an opacity plane is left alone, as are
 * tiles where the opacity or the limit is zero.
 */
#include "engine/storage/region/remove_matte.h"

#include <algorithm>
#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/color/similarity/matte_tiles.h"

namespace JQ {

namespace {
// Similarities up to this share (32 of 65536) count as no match.
constexpr float kMatteThreshold = 0.0005f;
}  // namespace

void removeMatte(FBitmap& bitmap, const PixVec& matte, FBitmap* limit,
                 FBitmap::Progress* progress) {
    FBitmap* opacity = bitmap.opequePlane;
    if (!opacity) return;
    std::vector<PixBlk16> matteTiles;
    for (int32_t i = 0; i < matte.size(); ++i) matteTiles.emplace_back(matte.get(i));
    const int32_t cols = (bitmap.width + 63) / 64, rows = (bitmap.height + 63) / 64;
    if (progress) progress->begin(cols * rows, nullptr);
    for (int32_t ty = 0; ty < rows; ++ty) {
        for (int32_t tx = 0; tx < cols; ++tx) {
            // Stepping before the skips keeps the count equal to the cols x rows announced above.
            if (progress) progress->step(1);
            const IntPoint o{tx * 64, ty * 64};
            if (!opacity->tileIntersects(o) || opacity->tileValue(o) == 0) continue;
            PixBlk16 m(0);
            opacity->readTile16(m, o);
            PixBlk16 l(0);
            if (limit) {
                if (!limit->tileIntersects(o) || limit->tileValue(o) == 0) continue;
                limit->readTile16(l, o);
            }
            TileList tiles;
            bitmap.syncStroke();
            bitmap.getTiles(tiles, o);
            // The shorter list decides, so surplus matte values are ignored and surplus channels
            // take no part.
            const int32_t n = std::min(matte.size(), tiles.size());
            std::vector<PixBlk16*> image;
            std::vector<const PixBlk16*> mattes;
            for (int32_t i = 0; i < n; ++i) {
                image.push_back(&tiles.at(i));
                mattes.push_back(&matteTiles[size_t(i)]);
            }
            removeMatteTiles(kTileSamples * 2, image, m, mattes, {}, limit ? &l : nullptr, 0xFFFF,
                             kMatteThreshold);
            // image points into tiles, so changes made through it are already in the list written
            // here.
            bitmap.putColorTileChecked(tiles, o, true);
            opacity->putTileChecked(m, o, true);
        }
    }
    if (progress) progress->end();
}

}  // namespace JQ
