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

// Where each sample of a tile lies in the pattern, and which of the pattern's own 64 x 64 cells
// those positions fall in (at most three columns and three rows of cells).
struct PatternLookup {
    std::array<int32_t, kTileSide> px{}, py{};       // position in the pattern
    std::array<uint8_t, kTileSide> column{}, row{};  // index into columns and rows below
    std::vector<int32_t> columns, rows;              // cell origins, in order of first use

    PatternLookup(IntPoint origin, int64_t startX, int64_t startY, int64_t pw, int64_t ph) {
        const auto slot = [](std::vector<int32_t>& cells, int32_t at) {
            const int32_t cell = at / kTileSide * kTileSide;
            for (size_t k = 0; k < cells.size(); ++k)
                if (cells[k] == cell) return static_cast<uint8_t>(k);
            cells.push_back(cell);
            return static_cast<uint8_t>(cells.size() - 1);
        };
        for (size_t i = 0; i < kTileSide; ++i) {
            const auto offset = static_cast<int64_t>(i);
            px[i] = static_cast<int32_t>(phaseOf(origin.x + offset - startX, pw));
            py[i] = static_cast<int32_t>(phaseOf(origin.y + offset - startY, ph));
            column[i] = slot(columns, px[i]);
            row[i] = slot(rows, py[i]);
        }
    }
    int64_t cellCount() const { return static_cast<int64_t>(columns.size() * rows.size()); }
};

// The repetitions of a bounded pattern without children do not overlap and each shows only
// within its extent, so laying them over each other gives every sample from the one repetition
// that covers it. A small pattern repeats many times over one tile: reading the few cells of the
// pattern the tile needs and looking each sample up there is the same result for less work.
void lookUpRepetitions(FBitmap& pattern, const PatternLookup& at, TileList& out,
                       PixBlk16& opacity) {
    const size_t columns = at.columns.size();
    std::vector<TileList> tiles(at.columns.size() * at.rows.size());
    std::vector<PixBlk16> opacities(tiles.size());
    for (size_t r = 0; r < at.rows.size(); ++r)
        for (size_t c = 0; c < columns; ++c)
            readPatternTile(pattern, tiles[r * columns + c], opacities[r * columns + c],
                            {at.columns[c], at.rows[r]});

    const auto fill = [&](PixBlk16& target, auto&& source) {
        uint16_t* samples = target.overwritableData();
        for (size_t y = 0; y < kTileSide; ++y)
            for (size_t x = 0; x < kTileSide; ++x) {
                const PixBlk16& cell = source(at.row[y] * columns + at.column[x]);
                samples[y * kTileSide + x] =
                    cell.getPix(at.px[x] % kTileSide, at.py[y] % kTileSide);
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
    const bool separate = !pattern->unbounded && pattern->childCount() == 0;

    if (i0 == i1 && j0 == j1) {
        readPatternTile(*pattern, out, opacity, localOrigin(i0, j0));
    } else if (PatternLookup lookup(origin, startX, startY, pw, ph);
               separate && repetitions > lookup.cellCount()) {
        lookUpRepetitions(*pattern, lookup, out, opacity);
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
