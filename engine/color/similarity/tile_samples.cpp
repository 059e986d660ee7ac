/*
 * Gives every tile of a set a plain row pointer, so kernels index blocks and uniform tiles alike.
 */
#include "engine/color/similarity/tile_samples.h"

namespace JQ {

TileSamples::TileSamples(std::span<const PixBlk16* const> tiles) {
    size_t rowsToExpand = 0;
    for (const PixBlk16* t : tiles)
        if (!t->hasBlock() && t->value != 0 && t->value != 0xFFFF) ++rowsToExpand;
    // Sized once, before any pointer into it is handed out.
    expanded_.resize(rowsToExpand * kTileSamples);
    rows_.reserve(tiles.size());
    uint16_t* next = expanded_.data();
    for (const PixBlk16* t : tiles) {
        const uint16_t* row = t->readData(next);
        // Only a tile that was expanded into the buffer uses up a row, which must agree with the
        // count made above.
        if (row == next) next += kTileSamples;
        rows_.push_back(row);
    }
}

bool allUniform(std::span<const PixBlk16* const> tiles) {
    for (const PixBlk16* t : tiles)
        if (t->hasBlock()) return false;
    return true;
}

}  // namespace JQ
