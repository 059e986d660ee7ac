#include "engine/tree/scans/pattern_repeat.h"

#include "engine/tree/ops/composite_tiles.h"
#include "engine/tree/ops/opacity_tile.h"

namespace JQ {
namespace {

constexpr int64_t kPatternTileSide = 64;

int64_t floorDivide(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t phaseOf(int64_t offset, int64_t size) {
    const int64_t r = offset % size;
    return r < 0 ? r + size : r;
}

// The pattern's channel tiles and opacity at a tile origin of its own.
void readPatternTile(FBitmap& pattern, TileList& tiles, PixBlk16& opacity, IntPoint at) {
    if (pattern.childCount() > 0) {
        opacity = PixBlk16(0);
        readCompositeTiles(pattern, tiles, opacity, at);
        if (tiles.size() == 0) emptyChannelTiles(pattern, tiles);
        return;
    }
    if (pattern.tileIntersects(at)) {
        pattern.syncStroke();
        pattern.getTiles(tiles, at);
    } else {
        emptyChannelTiles(pattern, tiles);
    }
    opacity = PixBlk16(0);
    readOpequeTile(
        pattern, opacity, at,
        FBitmap::opOwnOpacity | FBitmap::opMask | FBitmap::opClip | FBitmap::opLayerOpacity);
}

}  // namespace

void readTiledPattern(FBitmapTexture& texture, TileList& out, PixBlk16& opacity, IntPoint origin) {
    FBitmap* pattern = texture.contentPlane;
    if (!pattern || pattern->width <= 0 || pattern->height <= 0) return;
    const int64_t pw = pattern->width, ph = pattern->height;
    const int64_t startX = texture.offset.x + phaseOf(pattern->offset.x, pw);
    const int64_t startY = texture.offset.y + phaseOf(pattern->offset.y, ph);
    const int64_t i0 = floorDivide(origin.x - startX, pw);
    const int64_t i1 = floorDivide(origin.x - startX + kPatternTileSide - 1, pw);
    const int64_t j0 = floorDivide(origin.y - startY, ph);
    const int64_t j1 = floorDivide(origin.y - startY + kPatternTileSide - 1, ph);
    const auto localOrigin = [&](int64_t i, int64_t j) {
        return IntPoint{static_cast<int32_t>(origin.x - (startX + i * pw)),
                        static_cast<int32_t>(origin.y - (startY + j * ph))};
    };

    if (i0 == i1 && j0 == j1) {
        readPatternTile(*pattern, out, opacity, localOrigin(i0, j0));
    } else {
        bool first = true;
        TileList tiles;
        PixBlk16 part, extent;
        for (int64_t j = j0; j <= j1; ++j) {
            for (int64_t i = i0; i <= i1; ++i) {
                const IntPoint at = localOrigin(i, j);
                if (first) {
                    readPatternTile(*pattern, out, opacity, at);
                    first = false;
                    continue;
                }
                readPatternTile(*pattern, tiles, part, at);
                extent = PixBlk16(0);
                readOpequeTile(*pattern, extent, at, FBitmap::opClip);
                opacity.add(part, false);
                if (extent.isUniform(0xFFFF))
                    out = tiles;
                else
                    out.maskedMix(tiles, extent);
            }
        }
    }
    for (int32_t k = 0; k < out.size(); ++k) out.at(k).compact();
    opacity.compact();
}

}  // namespace JQ
