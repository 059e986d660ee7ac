/*
 * Produces one zoomed-out tile: it finds the source rectangle, fetches the document tiles into a
 * shared table, reduces them into a shared 8-bit tile and widens that for the caller. Count 0 and
 * mask reductions walk a block aligned to the tile grid; the other counts fetch from the exact
 * pixel origin, which need not be a multiple of 64. Coverage tiles must not lie in the source
 * table, which is refilled before they are used.
 */
#include "engine/tree/render/scaled_sampler.h"

#include "engine/tree/render/tile_reductions.h"

namespace JQ {

namespace {

PixBlk8Array& sourceTable() {
    return rendererScratch8(0);
}

std::span<const PixBlk8> tilesOf(PixBlk8Array& table) {
    return {table.data(), static_cast<size_t>(table.size())};
}

// The output tile of the sampler, kept between calls like the tables.
PixBlk8& outputTile() {
    static PixBlk8 tile;
    return tile;
}

}  // namespace

PixBlk8Array& coverageTable() {
    return rendererScratch8(1);
}

void fetchTileBlock(const TileFetch& fetch, IntPoint origin, int32_t columns, int32_t rows,
                    PixBlk8Array& table) {
    const int32_t n = columns * rows;
    if (table.size() != n) table.allocate(n);
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            PixBlk8& t = table[r * columns + c];
            // The table keeps the tiles of the previous fetch, so without this reset a callback
            // that writes nothing would leave old samples showing.
            t.setUniform(0);
            fetch(t, {origin.x + c * kTileSide, origin.y + r * kTileSide});
        }
    }
}

void sampleScaledTile(ScaledPoint p, int32_t count, float scale, PixBlk16& out,
                      const TileFetch& fetch, std::span<const PixBlk8> coverage, bool anyCovered) {
    PixBlk8& o = outputTile();
    PixBlk8Array& table = sourceTable();
    const ScaledSource src = scaledSourceRect(p, count, scale);
    const IntPoint origin{src.pixels.left, src.pixels.top};
    if (count == 0 || anyCovered) {
        fetchTileBlock(fetch, src.firstTile, src.columns, src.rows, table);
        MosaicWalk walk;
        // The walk counts from the block's first tile: position 100.5 with that tile at 64 starts
        // at 36.5.
        walk.startX = p.x - (int64_t{src.firstTile.x} << 16);
        walk.startY = p.y - (int64_t{src.firstTile.y} << 16);
        walk.step = count != 0 ? int64_t{count} << 16 : scaledStep(scale);
        walk.columns = src.columns;
        walk.rows = src.rows;
        if (anyCovered)
            reduceAnyCovered(walk, tilesOf(table), o);
        else
            resampleNearest(walk, tilesOf(table), o);
    } else if (count == 1) {
        o.setUniform(0);
        fetch(o, origin);
    } else {
        fetchTileBlock(fetch, origin, count, count, table);
        if (isPowerOfTwoFactor(count))
            reducePowerOfTwo(count, tilesOf(table), coverage, o);
        else
            reduceByDecimation(count, tilesOf(table), o);
    }
    out.copyFrom(o);
}

}  // namespace JQ
