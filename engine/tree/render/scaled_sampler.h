#pragma once
// The tile sampler of zoomed-out rendering: fetches the 8-bit document tiles under one screen
// tile through a callback and reduces them to one tile. Its scratch tables are process-wide and
// reused, so only one rendering may run at a time.

#include <cstdint>
#include <functional>
#include <span>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/render/scaled_geometry.h"

namespace JQ {

// Writes the 8-bit document tile at the origin; the sampler hands it in as uniform 0, so a
// callback with nothing there writes nothing.
using TileFetch = std::function<void(PixBlk8& out, IntPoint origin)>;

// Fetches columns x rows tiles from origin, row by row, into the table.
void fetchTileBlock(const TileFetch& fetch, IntPoint origin, int32_t columns, int32_t rows,
                    PixBlk8Array& table);

// The table that holds a node's coverage tiles for the power-of-two reductions.
PixBlk8Array& coverageTable();

// One zoomed-out tile widened to 16 bits. coverage (count x count tiles) weights the
// power-of-two reductions; anyCovered makes a mask reduction (255 where anything is set).
void sampleScaledTile(ScaledPoint p, int32_t count, float scale, PixBlk16& out,
                      const TileFetch& fetch, std::span<const PixBlk8> coverage, bool anyCovered);

}  // namespace JQ
