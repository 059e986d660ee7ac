#include "engine/tree/scans/pattern_repeat.h"

#include <array>
#include <vector>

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

// A small pattern repeats many times over one tile. The repetitions of a bounded pattern
// without children do not overlap and each shows only within its extent, so laying them over
// each other gives every sample from the one repetition that covers it: the pattern is read
// once on its own tile grid and each sample looked up there.
void lookUpRepetitions(FBitmap& pattern, TileList& out, PixBlk16& opacity, IntPoint origin,
                       int64_t startX, int64_t startY) {
    const int64_t pw = pattern.width, ph = pattern.height;
    const int64_t columns = (pw + kPatternTileSide - 1) / kPatternTileSide;
    const int64_t rows = (ph + kPatternTileSide - 1) / kPatternTileSide;
    std::vector<TileList> tiles(static_cast<size_t>(columns * rows));
    std::vector<PixBlk16> opacities(tiles.size());
    for (int64_t ty = 0; ty < rows; ++ty)
        for (int64_t tx = 0; tx < columns; ++tx) {
            const auto k = static_cast<size_t>(ty * columns + tx);
            readPatternTile(pattern, tiles[k], opacities[k],
                            {static_cast<int32_t>(tx * kPatternTileSide),
                             static_cast<int32_t>(ty * kPatternTileSide)});
        }

    std::array<int32_t, kTileSide> px{}, py{};
    for (int i = 0; i < kTileSide; ++i) {
        px[static_cast<size_t>(i)] = static_cast<int32_t>(phaseOf(origin.x + i - startX, pw));
        py[static_cast<size_t>(i)] = static_cast<int32_t>(phaseOf(origin.y + i - startY, ph));
    }
    const auto cell = [&](int32_t x, int32_t y) {
        return static_cast<size_t>((y / kTileSide) * columns + x / kTileSide);
    };
    const auto fill = [&](PixBlk16& target, auto&& source) {
        uint16_t* samples = target.overwritableData();
        for (int y = 0; y < kTileSide; ++y)
            for (int x = 0; x < kTileSide; ++x) {
                const int32_t sx = px[static_cast<size_t>(x)], sy = py[static_cast<size_t>(y)];
                samples[y * kTileSide + x] =
                    source(cell(sx, sy)).getPix(sx % kTileSide, sy % kTileSide);
            }
        target.dirty = 1;
    };

    const int32_t channels = tiles.front().size();
    out = TileList();
    for (int32_t c = 0; c < channels; ++c) {
        PixBlk16 channel;
        fill(channel, [&](size_t k) -> const PixBlk16& { return tiles[k].at(c); });
        out.append(channel);
    }
    fill(opacity, [&](size_t k) -> const PixBlk16& { return opacities[k]; });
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
    const int64_t repetitions = (i1 - i0 + 1) * (j1 - j0 + 1);
    const int64_t patternTiles = ((pw + kPatternTileSide - 1) / kPatternTileSide) *
                                 ((ph + kPatternTileSide - 1) / kPatternTileSide);

    if (i0 == i1 && j0 == j1) {
        readPatternTile(*pattern, out, opacity, localOrigin(i0, j0));
    } else if (repetitions > patternTiles && !pattern->unbounded && pattern->childCount() == 0) {
        lookUpRepetitions(*pattern, out, opacity, origin, startX, startY);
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
